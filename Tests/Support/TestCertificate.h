#pragma once

#include <string>

// A self-signed certificate for 127.0.0.1, ::1 and localhost, made at run time: an EC P-256 key,
// valid from an hour ago for seven days, usable as its own trust anchor.
struct TestCertificate
{
	std::string CertificatePem;
	std::string PrivateKeyPem;

	bool IsValid() const { return !CertificatePem.empty() && !PrivateKeyPem.empty(); }

	// A fresh certificate with its own key; empty PEMs when OpenSSL fails.
	static TestCertificate Make();
	// The one certificate of this process that clients under test are told to trust.
	static const TestCertificate& Trusted();
};
