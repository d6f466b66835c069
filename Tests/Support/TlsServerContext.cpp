/*
 * Turns PEM text into an OpenSSL server context. Load parses both texts through memory BIOs and
 * stores the new context only once the key has been checked against the certificate; the
 * destructor frees it.
 */
#include "TlsServerContext.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <memory>

namespace
{
	struct FFree
	{
		void operator()(BIO* Bio) const { BIO_free(Bio); }
		void operator()(X509* Cert) const { X509_free(Cert); }
		void operator()(EVP_PKEY* Key) const { EVP_PKEY_free(Key); }
	};

	// The BIO reads Pem in place without copying, so the text must outlive it.
	BIO* ReadOnlyBio(std::string_view Pem)
	{
		return BIO_new_mem_buf(Pem.data(), static_cast<int>(Pem.size()));
	}
}

TlsServerContext::~TlsServerContext()
{
	SSL_CTX_free(Context);
}

bool TlsServerContext::Load(std::string_view CertificatePem, std::string_view PrivateKeyPem)
{
	// Freed before parsing, so a failed reload leaves Get() null instead of serving the previous
	// certificate. SSL_CTX_free ignores null.
	SSL_CTX_free(Context);
	Context = nullptr;

	std::unique_ptr<BIO, FFree> CertBio(ReadOnlyBio(CertificatePem));
	std::unique_ptr<BIO, FFree> KeyBio(ReadOnlyBio(PrivateKeyPem));
	if (!CertBio || !KeyBio)
	{
		return false;
	}
	std::unique_ptr<X509, FFree> Cert(PEM_read_bio_X509(CertBio.get(), nullptr, nullptr, nullptr));
	std::unique_ptr<EVP_PKEY, FFree> Key(PEM_read_bio_PrivateKey(KeyBio.get(), nullptr, nullptr, nullptr));
	SSL_CTX* Made = SSL_CTX_new(TLS_server_method());
	if (!Cert || !Key || !Made)
	{
		SSL_CTX_free(Made);
		return false;
	}
	SSL_CTX_set_min_proto_version(Made, TLS1_2_VERSION);
	// The second mode lets a retried write pass the same bytes from another address, as after a
	// buffer has reallocated.
	SSL_CTX_set_mode(Made, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
	if (SSL_CTX_use_certificate(Made, Cert.get()) != 1 || SSL_CTX_use_PrivateKey(Made, Key.get()) != 1
		|| SSL_CTX_check_private_key(Made) != 1)
	{
		SSL_CTX_free(Made);
		return false;
	}
	Context = Made;
	return true;
}
