/*
 * Turns a level's mechanic element into a model and back through the mechanic registry: the kind
 * number finds the mechanic, which creates the model and hands its own members to the reader or
 * writer. The kind and the Id are handled here, as they are common to all mechanics. What can be
 * read depends on what is registered at the time of the call.
 */
#include "game/mechanics/LevelMechanicsJsonConverter.h"

#include <string>
#include <vector>

#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

using RecordJson::Json;
using RecordJson::OrderedJson;
using RecordJson::Path;
using RecordJson::Value;

namespace {

// "0 to 5, 7 to 10 or 18": the kinds a level file can carry, as runs.
std::string ReadableKinds() {
  std::vector<int32_t> kinds;
  // All() walks a map ordered by kind, so the numbers arrive ascending and without repeats, and
  // one pass is enough to find the runs.
  for (const Mechanic* m : Mechanic::All()) kinds.push_back(static_cast<int32_t>(m->Kind()));
  if (kinds.empty()) return "none";
  std::vector<std::string> runs;
  for (size_t i = 0; i < kinds.size();) {
    size_t j = i;
    while (j + 1 < kinds.size() && kinds[j + 1] == kinds[j] + 1) ++j;
    // With kinds 0, 1, 2 and 5, the first pass has i = 0 and j = 2 and gives "0 to 2"; the next
    // starts at i = 3 and gives "5". The result reads "0 to 2 or 5".
    runs.push_back(j == i ? std::to_string(kinds[i]) : std::to_string(kinds[i]) + " to " + std::to_string(kinds[j]));
    i = j + 1;
  }
  std::string text = runs.front();
  for (size_t k = 1; k < runs.size(); ++k) text += (k + 1 == runs.size() ? " or " : ", ") + runs[k];
  return text;
}

}  // namespace

bool LevelMechanicsJsonConverter::CanRead(int32_t t) {
  // A known number is not enough: the mechanic must also be registered in this program.
  return IsKnownMechanics(t) && Mechanic::Find(static_cast<Mechanics>(t)) != nullptr;
}

std::shared_ptr<BaseMechanicsModel> LevelMechanicsJsonConverter::CreateModel(int32_t t) {
  const Mechanic* mechanic = CanRead(t) ? Mechanic::Find(static_cast<Mechanics>(t)) : nullptr;
  return mechanic ? mechanic->CreateModel() : nullptr;
}

std::shared_ptr<BaseMechanicsModel> LevelMechanicsJsonConverter::ReadJson(const Value& element, const Path& at) {
  const RecordJson::Options options{true};
  if (!element.is_object()) RecordJson::Fail(at, "expected a mechanic object, found " + RecordJson::Describe(element));
  const auto kind = RecordJson::FindMember(element, "MechanicsType", options);
  if (!kind) RecordJson::Fail(at, "the mechanic has no \"MechanicsType\"");
  const Path kindPath{&at, "MechanicsType", 0};
  int32_t type = 0;
  RecordJson::ReadInteger(*kind, type, kindPath);
  const Mechanic* mechanic = CanRead(type) ? Mechanic::Find(static_cast<Mechanics>(type)) : nullptr;
  if (!mechanic)
    RecordJson::Fail(kindPath,
                     "unknown mechanic kind " + std::to_string(type) + " (a level file can carry " + ReadableKinds() + ")");
  auto model = mechanic->CreateModel();
  RecordJson::Reader reader(element, at, options);
  reader("Id", model->Id);
  // The mechanic that made the model also fills it, since ReadMembers casts to its own model class
  // and silently reads nothing into an unrelated one.
  mechanic->ReadMembers(reader, *model);
  return model;
}

std::shared_ptr<BaseMechanicsModel> LevelMechanicsJsonConverter::ReadJson(const nlohmann::json& element) {
  RecordJson::Document document;
  if (!document.Load(element)) RecordJson::Fail(Path{}, "invalid JSON");
  const Path root;
  return ReadJson(document.root(), root);
}

OrderedJson LevelMechanicsJsonConverter::WriteJson(const BaseMechanicsModel& model, bool compact) {
  // Used for the model and for a default one, so that both elements have the same layout when they
  // are compared.
  auto write = [compact](const BaseMechanicsModel& m) {
    OrderedJson o = OrderedJson::object();
    o["MechanicsType"] = static_cast<int32_t>(m.MechanicsType());
    RecordJson::Writer w(o, compact);
    w("Id", m.Id);
    if (const Mechanic* mechanic = Mechanic::Find(m.MechanicsType())) mechanic->WriteMembers(w, m);
    return o;
  };
  OrderedJson out = write(model);
  if (compact) {
    // Without a registered mechanic there is no default model to compare with, and the element
    // stays full.
    if (auto def = CreateModel(static_cast<int32_t>(model.MechanicsType()))) {
      OrderedJson defaults = write(*def);
      // Both elements hold the same kind, so it would count as a default and be left out, and
      // ReadJson fails on an element without it.
      defaults.erase("MechanicsType");  // the kind always stays
      RecordJson::CompactAgainst(out, defaults);
    }
  }
  return out;
}

}  // namespace Tillbrook::Game
