/*
 * Wraps libsodium for password hashes, random tokens and comparisons. Init has to succeed before
 * the other functions are used. Digest and NewToken both return 64 hex characters through Hex.
 */
#include "service/Secrets.h"

#include <sodium.h>

#include <vector>

namespace hw::service::secrets {

bool Init() {
    // libsodium returns 1 when it was already started, which counts as success too.
    return sodium_init() >= 0;
}

std::string HashPassword(const std::string& password, std::uint64_t ops, std::size_t memBytes) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, memBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
    // An empty hash, which is also what a failed HashPassword returns, matches no password.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

namespace {
std::string Hex(const unsigned char* bytes, std::size_t n) {
    // Two characters per byte, plus the terminating zero that sodium_bin2hex writes.
    std::vector<char> out(n * 2 + 1);
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    return out.data();
}
}  // namespace

std::string NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Digest(const std::string& text) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return Hex(out, sizeof out);
}

bool SameSecret(const std::string& a, const std::string& b) {
    // Digests first, so the comparison length never depends on what was sent.
    const std::string da = Digest(a), db = Digest(b);
    // Both digests have the same length, so reading da.size() bytes from each stays in bounds.
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

}  // namespace hw::service::secrets
