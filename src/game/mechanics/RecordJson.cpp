#include "game/mechanics/RecordJson.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace Tillbrook::Game::RecordJson {

std::string Path::Render() const {
  std::vector<const Path*> chain;
  for (const Path* p = this; p; p = p->parent) chain.push_back(p);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Path* p = *it;
    if (!p->parent) continue;  // the root names the document itself
    if (p->key) {
      if (!out.empty()) out += '.';
      out += p->key;
    } else {
      out += '[';
      out += std::to_string(p->index);
      out += ']';
    }
  }
  return out;
}

ReadError::ReadError(std::string place, std::string problem)
    : std::runtime_error(place.empty() ? problem : place + ": " + problem),
      place_(std::move(place)),
      problem_(std::move(problem)) {}

std::string Describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + v.dump();
    default: return "an unreadable value";
  }
}

void Fail(const Path& at, const std::string& problem) { throw ReadError(at.Render(), problem); }

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

const Json* FindMember(const Json& object, const char* key, const Options& options) {
  const auto it = object.find(key);
  if (it != object.end()) return &*it;
  if (options.caseInsensitiveKeys) {
    for (auto m = object.begin(); m != object.end(); ++m)
      if (EqualsIgnoringCase(m.key(), key)) return &*m;
  }
  return nullptr;
}

double ShortestFloat(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return static_cast<double>(value);
  double shortest = 0;
  const auto parsed = std::from_chars(buffer, end, shortest);
  return parsed.ec == std::errc() ? shortest : static_cast<double>(value);
}

void CompactAgainst(OrderedJson& value, const OrderedJson& defaults) {
  if (!value.is_object() || !defaults.is_object()) return;
  for (auto it = value.begin(); it != value.end();) {
    const auto d = defaults.find(it.key());
    if (d != defaults.end() && *it == *d) {
      it = value.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Tillbrook::Game::RecordJson
