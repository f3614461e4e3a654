/*
 * Hashes byte spans with MD5, SHA-256 and HMAC-SHA-256 through OpenSSL and turns bytes into hex
 * text. The plain hashes share one template that takes a fetched algorithm and checks the length
 * it reports, while the HMAC builds a new context for each call. Algorithm handles live in
 * function-local statics, so calls share them. A failed call returns a Failure whose text carries
 * OpenSSL's own reason when its error queue holds one.
 */
#include "platform/codec/Digest.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace Platform {
namespace {

std::string OpenSslError(std::string_view what) {
  std::string text(what);
  // Takes the oldest queued error; the rest of this thread's queue is dropped below, so a later
  // failure can't report a leftover from this one.
  if (const unsigned long code = ERR_get_error(); code != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    text += ": ";
    text += buffer;
  }
  ERR_clear_error();
  return text;
}

// Algorithms are fetched once: an implicit fetch per call costs more than hashing a short text.
struct MdDeleter {
  void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
struct MacDeleter {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacCtxDeleter {
  void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

const EVP_MD* Md5Algorithm() {
  // A failed fetch is kept as null too: it is not retried, and each later call reports the
  // algorithm as unavailable.
  static const std::unique_ptr<EVP_MD, MdDeleter> md(EVP_MD_fetch(nullptr, "MD5", nullptr));
  return md.get();
}

const EVP_MD* Sha256Algorithm() {
  static const std::unique_ptr<EVP_MD, MdDeleter> md(EVP_MD_fetch(nullptr, "SHA256", nullptr));
  return md.get();
}

EVP_MAC* HmacAlgorithm() {
  static const std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
  return mac.get();
}

// N must be the algorithm's digest size, because OpenSSL writes that many bytes into the array
// before the length is compared.
template <std::size_t N>
Result<std::array<std::uint8_t, N>> Digest(const EVP_MD* md, const char* name, ByteSpan data) {
  if (!md) return Failure{OpenSslError(std::string(name) + " is not available")};
  std::array<std::uint8_t, N> out{};
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1 || length != N)
    return Failure{OpenSslError(std::string(name) + " failed")};
  return out;
}

}  // namespace

std::string ToHex(ByteSpan bytes, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // High nibble first: 0x3F gives digits[3] and digits[15], so "3F" in upper case.
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 15];
  }
  return out;
}

Result<Md5Digest> Md5(ByteSpan data) { return Digest<16>(Md5Algorithm(), "MD5", data); }

Result<Sha256Digest> Sha256(ByteSpan data) { return Digest<32>(Sha256Algorithm(), "SHA256", data); }

Result<std::string> Md5Hex(std::string_view text) {
  auto digest = Md5(AsBytes(text));
  if (!digest) return Failure{digest.error};
  return ToHex(*digest, true);
}

Result<Sha256Digest> HmacSha256(ByteSpan key, ByteSpan data) {
  EVP_MAC* mac = HmacAlgorithm();
  if (!mac) return Failure{OpenSslError("HMAC is not available")};
  std::unique_ptr<EVP_MAC_CTX, MacCtxDeleter> ctx(EVP_MAC_CTX_new(mac));
  if (!ctx) return Failure{OpenSslError("HMAC context")};
  char digestName[] = "SHA256";
  // Size 0 makes OpenSSL measure the name with strlen; the parameter only points at digestName,
  // which therefore has to outlive EVP_MAC_init.
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                               OSSL_PARAM_construct_end()};
  // A null key means "keep the previous key" to OpenSSL; an empty key must still be a key.
  static const std::uint8_t kEmpty = 0;
  const std::uint8_t* keyBytes = key.empty() ? &kEmpty : key.data();
  Sha256Digest out{};
  std::size_t length = 0;
  if (EVP_MAC_init(ctx.get(), keyBytes, key.size(), params) != 1 || EVP_MAC_update(ctx.get(), data.data(), data.size()) != 1 ||
      EVP_MAC_final(ctx.get(), out.data(), &length, out.size()) != 1 || length != out.size())
    return Failure{OpenSslError("HMAC-SHA256 failed")};
  return out;
}

}  // namespace Platform
