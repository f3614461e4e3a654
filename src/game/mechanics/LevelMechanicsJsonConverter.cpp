#include "game/mechanics/LevelMechanicsJsonConverter.h"

#include <string>

#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

using RecordJson::Json;
using RecordJson::OrderedJson;
using RecordJson::Value;
using RecordJson::Path;

namespace {

// The kind-specific members, after the shared "Id".
template <class V, class M>
void VisitModel(V& v, M& m) {
  if constexpr (std::is_base_of_v<LockMechanicsModel, M>) {
    v("lockedAreas", m.lockedAreas);
  } else if constexpr (std::is_base_of_v<DoorMechanicsModel, M>) {
    v("Doors", m.Doors);
  } else if constexpr (std::is_base_of_v<BasketMechanicsModel, M>) {
    v("baskets", m.baskets);
    v("CardsIds", m.CardsIds);
  } else if constexpr (std::is_base_of_v<BeeMechanicsModel, M>) {
    v("PatienceRange", m.PatienceRange);
  } else if constexpr (std::is_base_of_v<BombCardMechanicModel, M>) {
    v("originCards", m.originCards);
    v("originCounters", m.originCounters);
  } else if constexpr (std::is_base_of_v<MagnetCardMechanicModel, M> || std::is_base_of_v<KeylockCardMechanicsModel, M> ||
                       std::is_base_of_v<MultirankCardMechanicModel, M> || std::is_base_of_v<NetCardMechanicsModel, M>) {
    v("originCards", m.originCards);
  } else if constexpr (std::is_base_of_v<CurtainsMechanicsModel, M>) {
    v("Models", m.Models);
  } else if constexpr (std::is_base_of_v<MovingPatternMechanicsModel, M>) {
    v("FieldSize", m.FieldSize);
  }
  // The only-suit model has no members of its own.
}

// Calls `f` with the model cast to its concrete class; false for a class no file carries.
template <class M, class F>
bool With(M& model, F&& f) {
  using Base = std::conditional_t<std::is_const_v<M>, const BaseMechanicsModel, BaseMechanicsModel>;
  Base& b = model;
  auto tryAs = [&](auto* tag) -> bool {
    using T = std::remove_pointer_t<decltype(tag)>;
    using CT = std::conditional_t<std::is_const_v<M>, const T, T>;
    if (auto* p = dynamic_cast<CT*>(&b)) {
      f(*p);
      return true;
    }
    return false;
  };
  // Derived classes before their bases.
  return tryAs(static_cast<CurtainsRandomMechanicsModel*>(nullptr)) ||
         tryAs(static_cast<VerticalMovingPatternMechanicsModel*>(nullptr)) ||
         tryAs(static_cast<LockMechanicsModel*>(nullptr)) || tryAs(static_cast<DoorMechanicsModel*>(nullptr)) ||
         tryAs(static_cast<BasketMechanicsModel*>(nullptr)) || tryAs(static_cast<BeeMechanicsModel*>(nullptr)) ||
         tryAs(static_cast<BombCardMechanicModel*>(nullptr)) || tryAs(static_cast<MagnetCardMechanicModel*>(nullptr)) ||
         tryAs(static_cast<KeylockCardMechanicsModel*>(nullptr)) ||
         tryAs(static_cast<MultirankCardMechanicModel*>(nullptr)) ||
         tryAs(static_cast<NetCardMechanicsModel*>(nullptr)) || tryAs(static_cast<OnlysuitCardMechanicModel*>(nullptr)) ||
         tryAs(static_cast<CurtainsMechanicsModel*>(nullptr)) ||
         tryAs(static_cast<MovingPatternMechanicsModel*>(nullptr));
}

const char* const kReadableKinds = "0 to 5, 7 to 10, 14 to 16 or 18";

}  // namespace

bool LevelMechanicsJsonConverter::CanRead(int32_t t) {
  return (t >= 0 && t <= 5) || (t >= 7 && t <= 10) || (t >= 14 && t <= 16) || t == 18;
}

std::shared_ptr<BaseMechanicsModel> LevelMechanicsJsonConverter::CreateModel(int32_t t) {
  switch (static_cast<Mechanics>(t)) {
    case Mechanics::LOCK: return std::make_shared<LockMechanicsModel>();
    case Mechanics::BASKET: return std::make_shared<BasketMechanicsModel>();
    case Mechanics::DOOR: return std::make_shared<DoorMechanicsModel>();
    case Mechanics::MULTIRANK_CARD: return std::make_shared<MultirankCardMechanicModel>();
    case Mechanics::MAGNET_CARD: return std::make_shared<MagnetCardMechanicModel>();
    case Mechanics::BEE: return std::make_shared<BeeMechanicsModel>();
    case Mechanics::BOMB_CARD: return std::make_shared<BombCardMechanicModel>();
    case Mechanics::KEYLOCK_CARD: return std::make_shared<KeylockCardMechanicsModel>();
    case Mechanics::ONLYSUIT_CARD: return std::make_shared<OnlysuitCardMechanicModel>();
    case Mechanics::NET_CARD: return std::make_shared<NetCardMechanicsModel>();
    case Mechanics::CURTAINS: return std::make_shared<CurtainsMechanicsModel>();
    case Mechanics::MOVING_PATTERN: return std::make_shared<MovingPatternMechanicsModel>();
    case Mechanics::CURTAINS_RANDOM: return std::make_shared<CurtainsRandomMechanicsModel>();
    case Mechanics::VERTICAL_MOVING_PATTERN: return std::make_shared<VerticalMovingPatternMechanicsModel>();
    default: return nullptr;
  }
}

std::shared_ptr<BaseMechanicsModel> LevelMechanicsJsonConverter::ReadJson(const Value& element, const Path& at) {
  const RecordJson::Options options{true};
  if (!element.is_object()) RecordJson::Fail(at, "expected a mechanic object, found " + RecordJson::Describe(element));
  const auto kind = RecordJson::FindMember(element, "MechanicsType", options);
  if (!kind) RecordJson::Fail(at, "the mechanic has no \"MechanicsType\"");
  const Path kindPath{&at, "MechanicsType", 0};
  int32_t type = 0;
  RecordJson::ReadInteger(*kind, type, kindPath);
  auto model = CreateModel(type);
  if (!model)
    RecordJson::Fail(kindPath, "unknown mechanic kind " + std::to_string(type) + " (a level file can carry " +
                                   kReadableKinds + ")");
  RecordJson::Reader reader(element, at, options);
  reader("Id", model->Id);
  With(*model, [&](auto& concrete) { VisitModel(reader, concrete); });
  return model;
}

std::shared_ptr<BaseMechanicsModel> LevelMechanicsJsonConverter::ReadJson(const nlohmann::json& element) {
  RecordJson::Document document;
  if (!document.Load(element)) RecordJson::Fail(Path{}, "invalid JSON");
  const Path root;
  return ReadJson(document.root(), root);
}

OrderedJson LevelMechanicsJsonConverter::WriteJson(const BaseMechanicsModel& model, bool compact) {
  auto write = [compact](const BaseMechanicsModel& m) {
    OrderedJson o = OrderedJson::object();
    o["MechanicsType"] = static_cast<int32_t>(m.MechanicsType());
    RecordJson::Writer w(o, compact);
    w("Id", m.Id);
    With(m, [&](const auto& concrete) { VisitModel(w, concrete); });
    return o;
  };
  OrderedJson out = write(model);
  if (compact) {
    if (auto def = CreateModel(static_cast<int32_t>(model.MechanicsType()))) {
      OrderedJson defaults = write(*def);
      defaults.erase("MechanicsType");  // the kind always stays
      RecordJson::CompactAgainst(out, defaults);
    }
  }
  return out;
}

}  // namespace Tillbrook::Game
