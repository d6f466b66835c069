/*
 * Builds self-signed server certificates for the loopback addresses with OpenSSL, wholly in
 * memory, and returns certificate and key as PEM text. Make creates a new pair at each call and
 * gives back an empty TestCertificate if a step fails, while Trusted keeps one pair for the whole
 * process.
 */
#include "TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace
{
	// One overload per OpenSSL type lets TOwned pick the matching free function, so every early
	// return below releases what was built.
	struct FFree
	{
		void operator()(EVP_PKEY* Key) const { EVP_PKEY_free(Key); }
		void operator()(X509* Cert) const { X509_free(Cert); }
		void operator()(BIO* Bio) const { BIO_free(Bio); }
		void operator()(X509_EXTENSION* Ext) const { X509_EXTENSION_free(Ext); }
		void operator()(ASN1_INTEGER* Int) const { ASN1_INTEGER_free(Int); }
		void operator()(BIGNUM* Num) const { BN_free(Num); }
	};
	template<typename T>
	using TOwned = std::unique_ptr<T, FFree>;

	std::string ReadBio(BIO* Bio)
	{
		char* Data = nullptr;
		const long Size = BIO_get_mem_data(Bio, &Data);
		// Copied because Data points into the BIO's own buffer, which is freed with it.
		return Size > 0 ? std::string(Data, static_cast<size_t>(Size)) : std::string();
	}

	bool AddExtension(X509* Cert, int Nid, const char* Value)
	{
		X509V3_CTX Context;
		X509V3_set_ctx_nodb(&Context);
		// Cert is both issuer and subject, as it signs itself.
		X509V3_set_ctx(&Context, Cert, Cert, nullptr, nullptr, 0);
		TOwned<X509_EXTENSION> Ext(X509V3_EXT_conf_nid(nullptr, &Context, Nid, Value));
		// X509_add_ext stores a copy, so Ext is still freed here; -1 appends.
		return Ext && X509_add_ext(Cert, Ext.get(), -1) == 1;
	}

	bool SetRandomSerial(X509* Cert)
	{
		unsigned char Bytes[16];
		if (RAND_bytes(Bytes, sizeof(Bytes)) != 1)
		{
			return false;
		}
		// Clearing the top bit keeps the number below 2^127, so its DER form needs no leading zero
		// byte: 0x9c becomes 0x1c.
		Bytes[0] &= 0x7f;
		TOwned<BIGNUM> Number(BN_bin2bn(Bytes, sizeof(Bytes), nullptr));
		TOwned<ASN1_INTEGER> Serial(Number ? BN_to_ASN1_INTEGER(Number.get(), nullptr) : nullptr);
		return Serial && X509_set_serialNumber(Cert, Serial.get()) == 1;
	}
}

TestCertificate TestCertificate::Make()
{
	TOwned<EVP_PKEY> Key(EVP_EC_gen("P-256"));
	TOwned<X509> Cert(X509_new());
	if (!Key || !Cert)
	{
		return {};
	}
	X509_NAME* Name = X509_get_subject_name(Cert.get());
	// Order matters: the public key must be set before the "hash" key identifier is computed from
	// it, and signing comes last because it covers everything else. Version value 2 means X.509
	// v3, which extensions need.
	const bool bBuilt = X509_set_version(Cert.get(), 2) == 1
		&& SetRandomSerial(Cert.get())
		&& X509_gmtime_adj(X509_getm_notBefore(Cert.get()), -3600) != nullptr
		&& X509_gmtime_adj(X509_getm_notAfter(Cert.get()), 7L * 24 * 3600) != nullptr
		&& X509_set_pubkey(Cert.get(), Key.get()) == 1
		&& X509_NAME_add_entry_by_txt(Name, "O", MBSTRING_ASC,
			reinterpret_cast<const unsigned char*>("QIRN test site"), -1, -1, 0) == 1
		&& X509_NAME_add_entry_by_txt(Name, "CN", MBSTRING_ASC,
			reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0) == 1
		&& X509_set_issuer_name(Cert.get(), Name) == 1
		&& AddExtension(Cert.get(), NID_basic_constraints, "critical,CA:TRUE")
		&& AddExtension(Cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign")
		&& AddExtension(Cert.get(), NID_ext_key_usage, "serverAuth")
		&& AddExtension(Cert.get(), NID_subject_key_identifier, "hash")
		&& AddExtension(Cert.get(), NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost")
		&& X509_sign(Cert.get(), Key.get(), EVP_sha256()) > 0;
	if (!bBuilt)
	{
		return {};
	}

	TOwned<BIO> CertBio(BIO_new(BIO_s_mem()));
	TOwned<BIO> KeyBio(BIO_new(BIO_s_mem()));
	if (!CertBio || !KeyBio || PEM_write_bio_X509(CertBio.get(), Cert.get()) != 1
		|| PEM_write_bio_PrivateKey(KeyBio.get(), Key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
	{
		return {};
	}
	TestCertificate Result;
	Result.CertificatePem = ReadBio(CertBio.get());
	Result.PrivateKeyPem = ReadBio(KeyBio.get());
	return Result;
}

const TestCertificate& TestCertificate::Trusted()
{
	// Made by the first caller while concurrent ones wait; an empty result would be kept too.
	static const TestCertificate Certificate = Make();
	return Certificate;
}
