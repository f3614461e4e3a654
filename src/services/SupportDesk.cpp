/*
 * Builds help-centre links from one process-wide state and looks up the player's country over the
 * web. ZenDeskUpdater fills in the user id and payer type, and DeskHelper reads them whenever a
 * link is asked for, so the addresses and the language section have to be set before the first
 * default link. CountryCodeManager chains two web requests, the second built from the first one's
 * answer.
 */
#include "services/SupportDesk.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/codec/Digest.h"
#include "platform/engine/Log.h"
#include "platform/services/GeoIp.h"
#include "platform/services/SystemShell.h"
#include "server/BackendServer.h"

namespace Corvanta::Support {
namespace {

struct DeskState {
  std::string supportUrl, ruSupportUrl, deleteAccountUrl;
  std::function<std::string()> section;
  std::string userId, paymentType;
};
DeskState& S() {
  static DeskState s;
  return s;
}

// The search resumes after the inserted text, so a replacement that itself contains `what` is not
// replaced again. `what` must not be empty, as an empty pattern matches everywhere.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// What an IP-echo answer may be: an IPv4 or IPv6 address, nothing that could change the path.
std::optional<std::string> AddressOf(const std::string& text) {
  // Trims first, since an answer may end in a newline. The character test then bars '/', '?', '&'
  // and '%', which matters because OnIp joins the result straight into a URL.
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  const std::string ip = text.substr(begin, end - begin);
  if (ip.empty() || ip.size() > 45) return std::nullopt;
  for (unsigned char c : ip)
    if (!std::isxdigit(c) && c != '.' && c != ':') return std::nullopt;
  return ip;
}

constexpr const char* kSupportDeskArea = "CountryCode:";

}  // namespace

void DeskHelper::SetAddresses(std::string supportUrl, std::string ruSupportUrl, std::string deleteAccountUrl) {
  S().supportUrl = std::move(supportUrl);
  S().ruSupportUrl = std::move(ruSupportUrl);
  S().deleteAccountUrl = std::move(deleteAccountUrl);
}
const std::string& DeskHelper::SupportUrl() { return S().supportUrl; }
const std::string& DeskHelper::RuSupportUrl() { return S().ruSupportUrl; }
const std::string& DeskHelper::DeleteAccountUrl() { return S().deleteAccountUrl; }
// Kept as a function and called for each link, so a link uses the section it returns at that
// moment.
void DeskHelper::SetLanguageSection(std::function<std::string()> section) { S().section = std::move(section); }
void DeskHelper::SetUserId(std::string value) { S().userId = std::move(value); }
void DeskHelper::SetPaymentType(std::string value) { S().paymentType = std::move(value); }
const std::string& DeskHelper::UserId() { return S().userId; }
const std::string& DeskHelper::PaymentType() { return S().paymentType; }
void DeskHelper::Reset() { S() = DeskState{}; }

std::string DeskHelper::PercentEncode(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the indexes into `hex` in range beyond ASCII: the byte C3 splits into 12
  // and 3 and is written %C3.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string DeskHelper::GenerateRequestParams(const ZendeskData& data) {
  return GenerateRequestParams(data, UserId(), PaymentType());
}

std::string DeskHelper::GenerateRequestParams(const ZendeskData& data, const std::string& userId,
                                              const std::string& paymentType) {
  std::vector<std::pair<std::string, std::string>> items;
  items.emplace_back("hvgt", data.appName);
  items.emplace_back("hvgv", data.version);
  if (!data.socialNet.empty()) items.emplace_back("hvpl", data.socialNet);
  items.emplace_back("hvos", Lower(data.OS));
  // The amount tag hvptt goes along only when there is a payer type. Game "My Game", version 1.2
  // and OS "iOS", with no network, payer type, id or extras, give
  // ?hvgt=My%20Game&hvgv=1.2&hvos=ios&hvpt=0.
  items.emplace_back("hvpt", paymentType.empty() ? "0" : "1");
  if (!paymentType.empty()) items.emplace_back("hvptt", paymentType);
  if (!userId.empty()) items.emplace_back("hvid", userId);
  if (data.additionalData)
    for (const auto& [key, value] : *data.additionalData) items.emplace_back(key, value);
  std::string query;
  for (const auto& [name, value] : items) query += (query.empty() ? "?" : "&") + PercentEncode(name) + "=" + PercentEncode(value);
  return query.empty() ? "?" : query;
}

std::string DeskHelper::GenerateNewReportUrl(const ZendeskData& data) {
  return NewReportUrlUnder(data.url.empty() ? SupportUrl() : data.url, data, UserId());
}

std::string DeskHelper::NewReportUrlUnder(const std::string& base, const ZendeskData& data, const std::string& userId) {
  if (!Platform::SystemShell::IsWebAddress(base)) return {};
  const std::string section = S().section ? S().section() : std::string();
  // The section comes from the texts: it may not add a query or climb out of the help centre.
  std::string address = Replace(base, "{0}", PercentEncode(section));
  if (address.back() != '/') address += '/';
  // The payer type comes from the shared state even though the user id is a parameter. A base
  // ending in /hc/{0} with section en-us leads to /hc/en-us/requests/new and the query.
  return address + kNewReportDir + GenerateRequestParams(data, userId, PaymentType());
}

// Integer division drops the part day, so a purchase 30 days and 23 hours old still counts, while
// one exactly 31 days old does not. A sum under 50 cents gives an empty type, as no purchases do,
// and the link then says hvpt=0.
std::string PaymentTypeOf(const std::vector<CompletedPurchase>& purchases, int64_t nowMs) {
  constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  double sum = 0;
  for (const auto& p : purchases)
    if ((nowMs - p.timeMs) / kDayMs <= 30) sum += p.floatedUsdPrice;
  // Cents, so that 5.495 stays between the bands as the table says.
  const double cents = sum * 100.0;
  // The small margin absorbs rounding from adding prices and multiplying by 100, which could
  // otherwise push a sum just off the edge of its band.
  auto in = [cents](double low, double high) { return cents >= low - 1e-6 && cents <= high + 1e-6; };
  if (in(50, 549)) return "rare_payer";
  if (in(550, 2499)) return "medium_payer";
  if (in(2500, 5999)) return "hard_payer";
  if (cents >= 6000 - 1e-6) return "super_hard_payer";
  return {};
}

Platform::Routine ZenDeskUpdater::Init() {
  DeskHelper::SetUserId(services_.userId ? services_.userId() : std::string());
  DeskHelper::SetPaymentType(PaymentType());
  // The server is optional. The handler uses `this`, so its subscription is kept in auth_ and
  // ended in OnDestroy.
  if (Tillbrook::Game::BackendServer* server = services_.server ? services_.server() : nullptr)
    auth_ = server->AuthEvent.Subscribe([this, server] {
      // An event without an id leaves the stored one in place instead of clearing it.
      if (!server->UserId().empty()) OnUserId(server->UserId());
    });
  SetIsInitialized(true);
  co_return;
}

std::string ZenDeskUpdater::PaymentType() const {
  return PaymentTypeOf(services_.purchases ? services_.purchases() : std::vector<CompletedPurchase>{},
                       services_.nowMs ? services_.nowMs() : 0);
}

bool IsCountryCode(const std::string& code) {
  // isalpha depends on the locale, so the tests against 128 hold it to ASCII. "us" and "US" pass,
  // "U1" and "USA" do not.
  return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
         std::isalpha(static_cast<unsigned char>(code[1])) && static_cast<unsigned char>(code[0]) < 128 &&
         static_cast<unsigned char>(code[1]) < 128;
}

std::string CountryCodeManager::Sign(const std::string& key, const std::string& ip) {
  auto hex = Platform::Md5Hex(key + ip);
  return hex ? Lower(*hex) : std::string();
}

void CountryCodeManager::UpdateCountryCode() {
  // One look-up at a time: a call made during a running one is dropped, not queued.
  if (busy_ || !services_.web) return;
  if (services_.ipEchoUrl.empty() || services_.geoIpUrl.empty() || services_.signingKey.empty()) {
    Platform::Log::Warning(kSupportDeskArea, "no IP-echo or geo-IP address or signing key in the deployment: no look-up");
    return;
  }
  // Set after the checks, so their early return cannot leave it stuck, and before Get, so an
  // answer delivered at once can still clear it. It stays true through both requests.
  busy_ = true;
  // The answer may come after this object is gone. alive_ goes with it, so the weak pointer is
  // tested before the callback touches a member.
  std::weak_ptr<int> alive = alive_;
  services_.web->Get(services_.ipEchoUrl, [this, alive](const Platform::Web::WebAnswer& a) {
    if (alive.expired()) return;
    if (!a.ok) {
      busy_ = false;
      Platform::Log::Error(kSupportDeskArea, "Error occurred while downloading: " + a.error);
      return;
    }
    OnIp(a.body);
  });
}

void CountryCodeManager::OnIp(const std::string& text) {
  const auto ip = AddressOf(text);
  if (!ip) {
    busy_ = false;
    Platform::Log::Error(kSupportDeskArea, "the IP-echo answer is not an address; no look-up");
    return;
  }
  // Signs the same trimmed address that goes into the path; the raw answer with a newline would
  // give another digest.
  const std::string url = services_.geoIpUrl + *ip + "?sign=" + Sign(services_.signingKey, *ip) + "&withCode=true";
  std::weak_ptr<int> alive = alive_;
  services_.web->Get(url, [this, alive](const Platform::Web::WebAnswer& a) {
    if (alive.expired()) return;
    // Cleared before the answer is examined, so the returns below need not do it.
    busy_ = false;
    if (!a.ok) {
      Platform::Log::Error(kSupportDeskArea, "Error occurred while downloading: " + a.error);
      return;
    }
    if (a.body.empty()) return;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and stops at the test below.
    const auto j = nlohmann::json::parse(a.body, nullptr, false);
    const auto country = j.is_object() ? j.find("country") : j.end();
    if (!j.is_object() || country == j.end() || !country->is_object()) return;
    const std::string code = country->value("code", std::string());
    if (!IsCountryCode(code)) {
      Platform::Log::Warning(kSupportDeskArea, "the geo-IP answer's country code is not two letters; kept as it was");
      return;
    }
    if (services_.setCountryCode) services_.setCountryCode(code);
  });
}

}  // namespace Corvanta::Support
