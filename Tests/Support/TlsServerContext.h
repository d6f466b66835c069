#pragma once

#include <string_view>

typedef struct ssl_ctx_st SSL_CTX;

// The server's TLS settings: TLS 1.2 or later with one certificate and key.
class TlsServerContext
{
public:
	TlsServerContext() = default;
	~TlsServerContext();
	TlsServerContext(const TlsServerContext&) = delete;
	TlsServerContext& operator=(const TlsServerContext&) = delete;

	// Loads the PEM certificate and key; false (and no context) when either is unusable.
	bool Load(std::string_view CertificatePem, std::string_view PrivateKeyPem);

	SSL_CTX* Get() const { return Context; }

private:
	SSL_CTX* Context = nullptr;
};
