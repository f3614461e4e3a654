/*
 * Shortens sensitive text before it goes into a log. JsonBody parses the body, MaskIn walks the
 * tree and rewrites matching values in place, and Email and Secret build the replacements. No
 * state is kept between calls.
 */
#include "economy/purchases/LogMask.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Corvanta::Core::Payments::LogMask {
namespace {
bool In(std::initializer_list<std::string_view> keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void MaskIn(nlohmann::ordered_json& node, std::initializer_list<std::string_view> emailKeys,
            std::initializer_list<std::string_view> secretKeys) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (In(emailKeys, it.key())) {
        // A matched value is not descended into: a number, null or object becomes the string
        // "***". A key in both lists counts as an e-mail key.
        it.value() = it.value().is_string() ? Email(it.value().get<std::string>()) : std::string("***");
      } else if (In(secretKeys, it.key())) {
        it.value() = it.value().is_string() ? Secret(it.value().get<std::string>()) : std::string("***");
      } else {
        MaskIn(it.value(), emailKeys, secretKeys);
      }
    }
  } else if (node.is_array()) {
    for (auto& element : node) MaskIn(element, emailKeys, secretKeys);
  }
}
}  // namespace

std::string Email(std::string_view email) {
  const auto at = email.find('@');
  if (at == std::string_view::npos) return Secret(email);
  const std::string_view local = email.substr(0, at);
  const std::string_view domain = email.substr(at + 1);
  const auto dot = domain.rfind('.');
  std::string out(local.substr(0, std::min<size_t>(2, local.size() / 2)));
  out += "***@";
  if (!domain.empty()) out += domain[0];
  out += "***";
  if (dot != std::string_view::npos && dot > 0) out += domain.substr(dot);
  return out;
}

std::string Secret(std::string_view secret) {
  if (secret.empty()) return {};
  // Four characters of so short a text would be half of it or more, so only the length is shown.
  if (secret.size() <= 8) return "***(" + std::to_string(secret.size()) + " chars)";
  return std::string(secret.substr(0, 4)) + "***(" + std::to_string(secret.size()) + " chars)";
}

std::string JsonBody(std::string_view body, std::initializer_list<std::string_view> emailKeys,
                     std::initializer_list<std::string_view> secretKeys) {
  // With exceptions off, a parse error yields a discarded value instead of a throw.
  auto json = nlohmann::ordered_json::parse(body, nullptr, false);
  if (json.is_discarded()) return Secret(body);
  MaskIn(json, emailKeys, secretKeys);
  return json.dump();
}

}  // namespace Corvanta::Core::Payments::LogMask
