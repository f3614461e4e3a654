#pragma once
// A record's stored text: one compact JSON object of its fields.
#include <string>
#include <string_view>

#include "data/DataItem.h"
#include "platform/codec/Result.h"

namespace Tillbrook::Game {

// Never fails: text that is not valid UTF-8 inside a field is written with replacement characters
// rather than losing the whole record.
std::string ToRecordText(const DataItem& item);

// How a stored text read into a record.
struct RecordReadOutcome {
  enum class Kind {
    Clean,    // every member read
    Partial,  // an object, but some members were of the wrong kind or out of range (kept their defaults or clamped)
    Invalid,  // not a JSON object at all: nothing was read
  };
  Kind kind = Kind::Clean;
  std::string problem;  // for Partial and Invalid
  bool Usable() const { return kind != Kind::Invalid; }
};

RecordReadOutcome ReadRecordText(std::string_view text, DataItem& item);

// A parse error without the part of the text the parser quotes ("last read: ..."), at most a few
// hundred bytes: stored texts hold the player's data and must not reach logs whole.
std::string DescribeParseError(const std::string& error);

// The first `maxBytes` bytes of a text, cut at a character boundary, with "..." when cut. For logs
// and error records, which must never carry a whole save.
std::string TextExcerpt(std::string_view text, std::size_t maxBytes);

}  // namespace Tillbrook::Game
