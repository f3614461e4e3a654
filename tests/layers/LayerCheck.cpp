// Checks the include graph of src/ against the allowed arrows between its folders, and prints the
// floors the arrows make (bottom to top) and the knots left when folders are folded to their top
// level. Folded to their top two levels the folders are the layers of the tree (round/table,
// economy/rewards): the arrows between them must form no cycle either.
//
//   layercheck REPO_ROOT ARROWS_FILE
//
// Every `#include "..."` of a file under src/ that names another file under src/ is an arrow from the
// including file's folder to the included file's folder. The check fails on an arrow the file does
// not list, on a cycle among the listed arrows or among the folders cut to their top two levels,
// on a file under platform/ that includes one under src/, and on a malformed line of the arrows
// file. Listed arrows that no longer occur are reported so the list can be kept true, but do not
// fail.
//
// A line `debt from -> to : reason` lists a back arrow that still exists and is still to be broken:
// it is allowed, but left out of the cycle check, and reported on every run until it is gone.
//
// A family of folders of one kind (the event types, `events/<type>/`) takes one pattern line,
// `events/* -> core|liveops|map : reason`: every folder under events/ (at any depth) may include
// the folders listed after the arrow, separated by `|`. A member of a family never includes another
// member (events/a -> events/b fails); its own subfolders are one with it (events/a/ui -> events/a).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Arrow {
  std::string from;
  std::string to;
  bool operator<(const Arrow& o) const { return from != o.from ? from < o.from : to < o.to; }
};

struct Use {
  std::string file;
  int line = 0;
};

// `family/* -> a|b|c`: every folder under `family` may include a, b and c.
struct Pattern {
  std::string family;
  std::vector<std::string> to;
  int line = 0;
};

// The family's member a folder belongs to ("events/dice" for "events/dice/ui"), or
// empty when the folder is not under the family.
std::string MemberOf(const std::string& folder, const std::string& family) {
  if (folder.size() <= family.size() + 1 || folder.compare(0, family.size(), family) != 0 || folder[family.size()] != '/')
    return "";
  const size_t end = folder.find('/', family.size() + 1);
  return folder.substr(0, end);
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool IsSource(const fs::path& p) {
  const auto ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

// The text between the quotes of an `#include "..."` line, or empty.
std::string QuotedInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return "";
  const size_t end = line.find('"', i + 1);
  if (end == std::string::npos) return "";
  return line.substr(i + 1, end - i - 1);
}

// The folder of a path relative to src/ ("game/table"); files directly in src/ are in "src".
std::string FolderOf(const fs::path& relativeToSrc) {
  const std::string parent = relativeToSrc.parent_path().generic_string();
  return parent.empty() ? "src" : parent;
}

// The file an include names, relative to src/, when it is one under src/ (empty otherwise). Includes
// are written from src/ or from the repository root; a few name a file next to the includer.
fs::path ResolveUnderSrc(const fs::path& root, const fs::path& includer, const std::string& name) {
  const fs::path src = root / "src";
  if (fs::exists(src / name)) return fs::path(name).lexically_normal();
  const fs::path fromRoot = root / name;
  if (fs::exists(fromRoot)) {
    const auto rel = fromRoot.lexically_normal().lexically_relative(src);
    if (!rel.empty() && *rel.begin() != "..") return rel;
    return {};
  }
  const fs::path sibling = (includer.parent_path() / name).lexically_normal();
  if (fs::exists(sibling)) {
    const auto rel = sibling.lexically_relative(src);
    if (!rel.empty() && *rel.begin() != "..") return rel;
  }
  return {};
}

bool ReadArrows(const fs::path& file, std::set<Arrow>& arrows, std::set<Arrow>& debts, std::vector<Pattern>& patterns) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "layercheck: cannot read %s\n", file.string().c_str());
    return false;
  }
  bool ok = true;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string text = Trim(line);
    if (text.empty() || text[0] == '#') continue;
    const bool debt = text.rfind("debt ", 0) == 0;
    if (debt) text = Trim(text.substr(5));
    // from -> to : reason
    const auto arrow = text.find("->");
    const auto colon = text.find(':', arrow == std::string::npos ? 0 : arrow);
    if (arrow == std::string::npos || colon == std::string::npos || Trim(text.substr(colon + 1)).empty()) {
      std::fprintf(stderr, "%s:%d: expected `from -> to : reason`\n", file.string().c_str(), number);
      ok = false;
      continue;
    }
    Arrow a{Trim(text.substr(0, arrow)), Trim(text.substr(arrow + 2, colon - arrow - 2))};
    if (a.from.size() > 2 && a.from.compare(a.from.size() - 2, 2, "/*") == 0) {
      Pattern p{a.from.substr(0, a.from.size() - 2), {}, number};
      for (size_t start = 0;;) {
        const size_t bar = a.to.find('|', start);
        const std::string to = Trim(a.to.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (!to.empty()) p.to.push_back(to);
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
      const bool inside = std::any_of(p.to.begin(), p.to.end(),
                                      [&](const std::string& to) { return !MemberOf(to, p.family).empty() || to == p.family; });
      if (debt || p.family.empty() || p.to.empty() || inside) {
        std::fprintf(stderr, "%s:%d: a pattern line is `family/* -> a|b : reason`, no debt, pointing outside the family\n",
                     file.string().c_str(), number);
        ok = false;
        continue;
      }
      patterns.push_back(std::move(p));
      continue;
    }
    if (a.from.empty() || a.to.empty() || a.from == a.to) {
      std::fprintf(stderr, "%s:%d: an arrow needs two different folders\n", file.string().c_str(), number);
      ok = false;
      continue;
    }
    if (debt) debts.insert(a);
    if (!arrows.insert(a).second) {
      std::fprintf(stderr, "%s:%d: %s -> %s is listed twice\n", file.string().c_str(), number, a.from.c_str(), a.to.c_str());
      ok = false;
    }
  }
  return ok;
}

// One cycle of the graph as a path that returns to its start, or empty when there is none.
std::vector<std::string> FindCycle(const std::set<Arrow>& arrows) {
  std::map<std::string, std::vector<std::string>> next;
  for (const auto& a : arrows) next[a.from].push_back(a.to);
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& v) {
    state[v] = 1;
    path.push_back(v);
    for (const auto& w : next[v]) {
      if (state[w] == 1) {
        cycle.assign(std::find(path.begin(), path.end(), w), path.end());
        cycle.push_back(w);
        return true;
      }
      if (state[w] == 0 && visit(w)) return true;
    }
    path.pop_back();
    state[v] = 2;
    return false;
  };
  for (const auto& [v, unused] : next)
    if (state[v] == 0 && visit(v)) return cycle;
  return {};
}

// The floors of an acyclic graph, bottom up: a folder stands one floor above the highest folder it
// uses, so that every arrow points down.
std::vector<std::vector<std::string>> Floors(const std::set<Arrow>& arrows) {
  std::map<std::string, std::vector<std::string>> next;
  std::set<std::string> nodes;
  for (const auto& a : arrows) {
    next[a.from].push_back(a.to);
    nodes.insert(a.from);
    nodes.insert(a.to);
  }
  std::map<std::string, size_t> floor;
  std::function<size_t(const std::string&)> floorOf = [&](const std::string& v) -> size_t {
    if (const auto it = floor.find(v); it != floor.end()) return it->second;
    size_t f = 0;
    for (const auto& w : next[v]) f = std::max(f, floorOf(w) + 1);
    return floor[v] = f;
  };
  std::vector<std::vector<std::string>> floors;
  for (const auto& v : nodes) {
    const size_t f = floorOf(v);
    if (floors.size() <= f) floors.resize(f + 1);
    floors[f].push_back(v);
  }
  return floors;
}

// The arrows with every folder cut to its first `depth` levels ("round/table/x" to "round" at 1);
// arrows inside one cut folder go.
std::set<Arrow> Fold(const std::set<Arrow>& arrows, int depth) {
  const auto cut = [depth](const std::string& folder) {
    size_t end = 0;
    for (int i = 0; i < depth && end != std::string::npos; ++i) end = folder.find('/', end == 0 ? 0 : end + 1);
    return end == std::string::npos ? folder : folder.substr(0, end);
  };
  std::set<Arrow> folded;
  for (const auto& a : arrows)
    if (cut(a.from) != cut(a.to)) folded.insert({cut(a.from), cut(a.to)});
  return folded;
}

// The folders that lie on one cycle with another, largest knot first.
std::vector<std::set<std::string>> Knots(const std::set<Arrow>& arrows) {
  std::map<std::string, std::set<std::string>> next;
  for (const auto& a : arrows) next[a.from].insert(a.to);
  const auto reach = [&](const std::string& from) {
    std::set<std::string> seen;
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
      const std::string v = todo.back();
      todo.pop_back();
      for (const auto& w : next[v])
        if (seen.insert(w).second) todo.push_back(w);
    }
    return seen;
  };
  std::map<std::string, std::set<std::string>> reached;
  for (const auto& [v, unused] : next) reached[v] = reach(v);
  std::vector<std::set<std::string>> knots;
  std::set<std::string> placed;
  for (const auto& [v, from] : reached) {
    if (placed.count(v) || !from.count(v)) continue;
    std::set<std::string> knot;
    for (const auto& w : from)
      if (reached[w].count(v)) knot.insert(w);
    placed.insert(knot.begin(), knot.end());
    knots.push_back(knot);
  }
  std::sort(knots.begin(), knots.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return knots;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: layercheck REPO_ROOT ARROWS_FILE\n");
    return 2;
  }
  const fs::path root = fs::path(argv[1]).lexically_normal();
  const fs::path src = root / "src";
  if (!fs::is_directory(src) || !fs::is_directory(root / "platform")) {
    std::fprintf(stderr, "layercheck: %s has no src/ and platform/\n", root.string().c_str());
    return 2;
  }
  std::set<Arrow> allowed;
  std::set<Arrow> debts;
  std::vector<Pattern> patterns;
  bool ok = ReadArrows(argv[2], allowed, debts, patterns);

  std::map<Arrow, Use> found;
  std::vector<fs::path> files;
  for (const auto& top : {src, root / "platform"})
    for (const auto& e : fs::recursive_directory_iterator(top))
      if (e.is_regular_file() && IsSource(e.path())) files.push_back(e.path());
  std::sort(files.begin(), files.end());

  for (const auto& file : files) {
    const bool inPlatform = file.lexically_relative(root).begin()->string() == "platform";
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      const std::string name = QuotedInclude(line);
      if (name.empty()) continue;
      const fs::path target = ResolveUnderSrc(root, file, name);
      if (target.empty()) continue;
      const std::string where = file.lexically_relative(root).generic_string();
      if (inPlatform) {
        std::fprintf(stderr, "%s:%d: platform/ includes src/ (\"%s\")\n", where.c_str(), number, name.c_str());
        ok = false;
        continue;
      }
      Arrow a{FolderOf(file.lexically_relative(src)), FolderOf(target)};
      if (a.from == a.to) continue;
      // A family member's own subfolders are one with it.
      bool within = false;
      for (const auto& p : patterns) {
        const std::string member = MemberOf(a.from, p.family);
        if (!member.empty() && member == MemberOf(a.to, p.family)) within = true;
      }
      if (within) continue;
      found.emplace(a, Use{where, number});
    }
  }

  // The pattern lines an arrow falls under, and the pattern targets used.
  std::set<std::pair<int, std::string>> patternUsed;
  auto byPattern = [&](const Arrow& a) {
    for (const auto& p : patterns) {
      if (MemberOf(a.from, p.family).empty()) continue;
      for (const auto& to : p.to)
        if (a.to == to) {
          patternUsed.emplace(p.line, to);
          return true;
        }
    }
    return false;
  };
  for (const auto& [a, use] : found) {
    bool siblings = false;
    for (const auto& p : patterns) {
      const std::string from = MemberOf(a.from, p.family), to = MemberOf(a.to, p.family);
      if (!from.empty() && !to.empty()) {
        std::fprintf(stderr, "%s:%d: %s includes %s: members of %s/ never include one another (share through a lower folder)\n",
                     use.file.c_str(), use.line, from.c_str(), to.c_str(), p.family.c_str());
        ok = false;
        siblings = true;
      }
    }
    if (siblings || allowed.count(a) || byPattern(a)) continue;
    std::fprintf(stderr, "%s:%d: %s -> %s is not an allowed arrow (add it to %s on purpose, with its reason)\n", use.file.c_str(),
                 use.line, a.from.c_str(), a.to.c_str(), argv[2]);
    ok = false;
  }
  std::set<Arrow> layered;
  for (const auto& a : allowed)
    if (!debts.count(a)) layered.insert(a);
  // A family is one node of the cycle check, with its pattern's targets and the listed arrows into
  // or out of its members.
  for (const auto& p : patterns) {
    for (const auto& to : p.to) layered.insert({p.family + "/*", to});
    std::set<Arrow> folded;
    for (const auto& a : layered) {
      const bool from = !MemberOf(a.from, p.family).empty(), to = !MemberOf(a.to, p.family).empty();
      folded.insert({from ? p.family + "/*" : a.from, to ? p.family + "/*" : a.to});
    }
    layered.swap(folded);
  }
  if (const auto cycle = FindCycle(layered); !cycle.empty()) {
    std::string text;
    for (const auto& v : cycle) text += (text.empty() ? "" : " -> ") + v;
    std::fprintf(stderr, "%s: the allowed arrows form a cycle: %s\n", argv[2], text.c_str());
    ok = false;
  } else {
    // The order is generated from the arrows, so that it cannot go stale beside them.
    std::printf("floors, bottom to top:\n");
    const auto floors = Floors(layered);
    for (size_t f = 0; f < floors.size(); ++f) {
      std::string line;
      for (const auto& v : floors[f]) line += (line.empty() ? "" : ", ") + v;
      std::printf("  %2zu: %s\n", f, line.c_str());
    }
  }
  // Folded to their top levels the folders knot where a parent's children sit on different floors
  // with other folders between them. At two levels that fails: a folder there is one layer of the
  // tree, and its children must not lie above and below another's. At one level the knots are
  // what is left to untangle; they are printed.
  for (const int depth : {1, 2}) {
    const auto folded = Fold(layered, depth);
    const auto knots = Knots(folded);
    if (knots.empty()) {
      std::printf("folded to %d level%s: no cycle\n", depth, depth == 1 ? "" : "s");
      continue;
    }
    for (const auto& knot : knots) {
      std::string text;
      for (const auto& v : knot) text += (text.empty() ? "" : ", ") + v;
      std::printf("folded to %d level%s: a knot of %zu folders: %s\n", depth, depth == 1 ? "" : "s", knot.size(), text.c_str());
    }
    if (depth == 2) {
      std::string text;
      for (const auto& v : FindCycle(folded)) text += (text.empty() ? "" : " -> ") + v;
      std::fprintf(stderr,
                   "%s: folded to two levels the allowed arrows form a cycle: %s (move the folder that sits on the wrong side, "
                   "or list the back arrow as debt)\n",
                   argv[2], text.c_str());
      ok = false;
    }
  }
  for (const auto& a : allowed)
    if (!found.count(a)) std::printf("note: %s -> %s is allowed but no longer used\n", a.from.c_str(), a.to.c_str());
  for (const auto& p : patterns)
    for (const auto& to : p.to)
      if (!patternUsed.count({p.line, to}))
        std::printf("note: %s/* -> %s is allowed but not used\n", p.family.c_str(), to.c_str());
  for (const auto& a : debts)
    if (found.count(a))
      std::printf("debt: %s -> %s still points up (%s:%d)\n", a.from.c_str(), a.to.c_str(), found[a].file.c_str(), found[a].line);

  std::printf("layercheck: %zu files, %zu arrows between folders, %s\n", files.size(), found.size(),
              ok ? "all allowed" : "FAILED");
  return ok ? 0 : 1;
}
