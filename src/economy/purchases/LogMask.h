#pragma once
// Masks for what may not reach a log in clear: e-mail addresses, receipts and tokens, and the
// personal fields of a JSON body (device data, e-mail). A masked text keeps just enough to tell two
// lines apart when reading a log ("pl***@e***.com", "eyJw…(412 chars)").
#include <initializer_list>
#include <string>
#include <string_view>

namespace Corvanta::Core::Payments::LogMask {

// "player@example.com" -> "pl***@e***.com"; a text without "@" is masked as a secret.
std::string Email(std::string_view email);
// The first four characters and the length; empty stays empty.
std::string Secret(std::string_view secret);
// The body with the values under those keys (at any depth) masked: e-mail keys as e-mails, other
// keys as secrets (objects and arrays under them replaced whole). A body that is not JSON is
// masked whole.
std::string JsonBody(std::string_view body, std::initializer_list<std::string_view> emailKeys,
                     std::initializer_list<std::string_view> secretKeys);

}  // namespace Corvanta::Core::Payments::LogMask
