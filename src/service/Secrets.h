#pragma once
// Passwords, session tokens and the shared token, all through libsodium: passwords as salted
// Argon2id hashes, comparisons in constant time, tokens from the system's random source.
#include <cstddef>
#include <cstdint>
#include <string>

namespace hw::service::secrets {

bool Init();  // once per process; false when libsodium cannot start
// A self-describing Argon2id hash with its own random salt; empty when memory ran out.
std::string HashPassword(const std::string& password, std::uint64_t ops, std::size_t memBytes);
bool VerifyPassword(const std::string& hash, const std::string& password);
// 32 random bytes as hex.
std::string NewToken();
// A keyless digest (BLAKE2b) for storing session tokens; hex.
std::string Digest(const std::string& text);
// Equal texts, in time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace hw::service::secrets
