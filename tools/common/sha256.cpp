// SHA-256 through libcrypto's EVP interface, and the digest of a file read in 1 MiB pieces.
#include "tools/common/sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <new>

#include "tools/common/input_bytes.h"

namespace {

// One digest in progress; libcrypto fails only when it cannot allocate.
class Digest {
 public:
  Digest() : context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
      throw std::bad_alloc();
  }
  void add(const void *bytes, std::size_t length) {
    if (EVP_DigestUpdate(context.get(), bytes, length) != 1) throw std::bad_alloc();
  }
  std::string hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) throw std::bad_alloc();
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
      text += digits[digest[i] >> 4];
      text += digits[digest[i] & 15];
    }
    return text;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> context;
};

}  // namespace

std::string sha256_hex(const std::string &bytes) {
  Digest digest;
  digest.add(bytes.data(), bytes.size());
  return digest.hex();
}

std::string sha256_file(const std::string &path) {
  Digest digest;
  read_file(path, [&](const char *data, std::size_t size) { digest.add(data, size); });
  return digest.hex();
}
