/*
 * Turns scenario text made of [module], [faults] and [ecu] sections with "key = value" lines into
 * a SimScenario. Reader walks the text line by line. Module and fault entries are checked and
 * stored at once, while ECU entries are collected and checked only when their section closes, at
 * the next header or the end of the text. This is because their rules depend on the family key,
 * which may stand anywhere in the section. The first fault stops the pass, and Parse then returns
 * nothing with the message "source:line: text".
 */
#include "sim/scenario_parser.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "sim/polled_ecu.h"

namespace {

// One "key = value" line with its line number, kept so that deferred ECU checks can still report
// the right line.
struct Entry {
  int line = 0;
  std::string key;
  std::string value;
};

// One collected [ecu] section. line is the header's line, used for faults about the section as a
// whole, such as a missing family or part number.
struct EcuSection {
  int line = 0;
  std::vector<Entry> entries;
};

std::string_view Trim(std::string_view text) {
  // Carriage returns count as blank, so lines of a file with CRLF endings trim to the same text.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Runs of spaces and tabs separate words and never yield empty words: "  a\tb " gives "a" and "b".
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
      ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
      ++i;
    }
    if (i > start) {
      words.push_back(text.substr(start, i - start));
    }
  }
  return words;
}

// Decimal or 0x-prefixed hexadecimal, no sign.
bool ParseNumber(std::string_view word, std::int64_t& value) {
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  // A bare "0x" has only two characters, so it stays decimal and fails. At most 15 digits are
  // read, so any accepted value fits easily in int64_t.
  if (word.empty() || word.size() > 15) {
    return false;
  }
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  // The whole word must be consumed, so "12a" or "0x1G" fail instead of yielding a prefix.
  return ec == std::errc() && end == word.data() + word.size() && value >= 0;
}

bool Printable(std::string_view text) {
  // Only ASCII 0x20..0x7E pass, so a tab or any non-ASCII byte makes the text fail.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// One pass over one text; the first fault ends it.
class Reader {
 public:
  // The source name prefixes every error message.
  explicit Reader(std::string sourceName) : source_(std::move(sourceName)) {}

  std::optional<SimScenario> Run(std::string_view text, std::string& error) {
    int lineNumber = 0;
    std::size_t pos = 0;
    // pos may equal text.size(), so a last line without a newline is still read. A trailing
    // newline yields one extra empty line, which Line skips.
    while (pos <= text.size() && ok_) {
      const std::size_t end = std::min(text.find('\n', pos), text.size());
      ++lineNumber;
      Line(lineNumber, text.substr(pos, end - pos));
      pos = end + 1;
    }
    if (ok_) {
      // The end of the text closes a pending [ecu] section the way a following header would.
      CloseEcu();
    }
    if (!ok_) {
      error = error_;
      return std::nullopt;
    }
    return scenario_;
  }

 private:
  enum class Section { None, Module, Faults, Ecu };

  // Only the first fault is kept, and later calls change nothing. It always returns false so
  // callers can write "return Fail(...)".
  bool Fail(int line, const std::string& message) {
    if (ok_) {
      error_ = source_ + ":" + std::to_string(line) + ": " + message;
      ok_ = false;
    }
    return false;
  }

  void Line(int number, std::string_view raw) {
    const std::size_t hash = raw.find('#');
    // A '#' starts a comment anywhere on the line, even inside a value.
    std::string_view text = Trim(hash == std::string_view::npos ? raw : raw.substr(0, hash));
    if (text.empty()) {
      return;
    }
    if (text.front() == '[') {
      Header(number, text);
      return;
    }
    // Only the first '=' splits the line, so "a = b=c" gives the value "b=c".
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
      Fail(number, "expected \"[section]\" or \"key = value\"");
      return;
    }
    const std::string key(Trim(text.substr(0, eq)));
    const std::string value(Trim(text.substr(eq + 1)));
    // Keys may use lowercase letters, digits and underscores only.
    const bool keyOk = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!keyOk) {
      Fail(number, "\"" + key + "\" is not a key");
      return;
    }
    if (value.empty()) {
      Fail(number, key + " has no value");
      return;
    }
    switch (section_) {
      case Section::None:
        Fail(number, key + " stands outside a section");
        break;
      case Section::Module:
        Module(Entry{number, key, value});
        break;
      case Section::Faults:
        Faults(Entry{number, key, value});
        break;
      case Section::Ecu:
        // ECU entries are only stored here; CloseEcu checks them once the family is known.
        ecu_.entries.push_back(Entry{number, key, value});
        break;
    }
  }

  void Header(int number, std::string_view text) {
    if (text.back() != ']') {
      Fail(number, "a section header ends with \"]\"");
      return;
    }
    const std::string name(Trim(text.substr(1, text.size() - 2)));
    // The previous [ecu] section is checked before the new header takes effect, so its faults are
    // reported first.
    CloseEcu();
    if (!ok_) {
      return;
    }
    // Once-only keys are tracked per section, so the same key may stand again in a later section.
    seen_.clear();
    if (name == "module" || name == "faults") {
      // [module] and [faults] may each appear once, while [ecu] may repeat to add several ECUs.
      bool& given = name == "module" ? moduleSeen_ : faultsSeen_;
      if (given) {
        Fail(number, "[" + name + "] is given twice");
        return;
      }
      given = true;
      section_ = name == "module" ? Section::Module : Section::Faults;
    } else if (name == "ecu") {
      section_ = Section::Ecu;
      ecu_ = EcuSection{number, {}};
      ecuOpen_ = true;
    } else {
      Fail(number, "unknown section [" + name + "] (module, faults or ecu)");
    }
  }

  // A key that may stand only once in its section.
  bool Once(const Entry& e) {
    // The key is recorded on first sight, and a second insert of the same key reports the
    // duplicate.
    if (!seen_.insert(e.key).second) {
      return Fail(e.line, e.key + " is given twice in this section");
    }
    return true;
  }

  bool Text(const Entry& e, std::size_t minLength, std::size_t maxLength, std::string& out) {
    // Lengths count characters; equal bounds print as one number, as in "must be 3 plain
    // characters". out changes only on success.
    if (e.value.size() < minLength || e.value.size() > maxLength || !Printable(e.value)) {
      const std::string size = minLength == maxLength
                                   ? std::to_string(minLength)
                                   : std::to_string(minLength) + " to " + std::to_string(maxLength);
      return Fail(e.line,
                  e.key + " must be " + size + " plain characters, not \"" + e.value + "\"");
    }
    out = e.value;
    return true;
  }

  bool Number(const Entry& e, std::string_view word, std::int64_t min, std::int64_t max,
              std::int64_t& out) {
    // Both bounds are inclusive, and out may hold a parsed value even when this fails.
    if (!ParseNumber(word, out) || out < min || out > max) {
      return Fail(e.line, e.key + ": \"" + std::string(word) + "\" is not a number from " +
                              std::to_string(min) + " to " + std::to_string(max));
    }
    return true;
  }

  bool Byte(const Entry& e, std::string_view word, std::uint8_t& out) {
    std::int64_t value = 0;
    if (!Number(e, word, 0, 255, value)) {
      return false;
    }
    out = static_cast<std::uint8_t>(value);
    return true;
  }

  bool Choice(const Entry& e, std::string_view a, std::string_view b, bool& isA) {
    // The match is exact and case-sensitive, so "On" is refused.
    if (e.value != a && e.value != b) {
      return Fail(e.line, e.key + " must be " + std::string(a) + " or " + std::string(b));
    }
    isA = e.value == a;
    return true;
  }

  void Module(const Entry& e) {
    if (!Once(e)) {
      return;
    }
    SimModuleSetup& m = scenario_.module;
    if (e.key == "firmware") {
      Text(e, 3, 3, m.firmware);
    } else if (e.key == "serial") {
      Text(e, 6, 6, m.serial);
    } else if (e.key == "type") {
      Text(e, 1, 20, m.type);
    } else if (e.key == "supply") {
      Choice(e, "on", "off", m.supply);
    } else if (e.key == "state") {
      bool application = true;
      // "application" gives inBootLoader false and "bootloader" gives true.
      if (Choice(e, "application", "bootloader", application)) {
        m.inBootLoader = !application;
      }
    } else if (e.key == "new_firmware") {
      Text(e, 3, 3, m.newFirmware);
    } else if (e.key == "index") {
      std::int64_t index = 0;
      if (Number(e, e.value, 0, 63, index)) {
        m.interfaceIndex = static_cast<int>(index);
      }
    } else {
      Fail(e.line, "unknown key \"" + e.key + "\" in [module]");
    }
  }

  void Faults(const Entry& e) {
    if (!Once(e)) {
      return;
    }
    SimFaults& f = scenario_.faults;
    // One year of milliseconds (365 days), the cap for both time keys.
    constexpr std::int64_t kMaxMs = 1000LL * 3600 * 24 * 365;
    std::int64_t n = 0;
    if (e.key == "link_lost_after") {
      if (Number(e, e.value, 0, kMaxMs, n)) {
        f.linkLostAfterMs = n;
      }
    } else if (e.key == "tmr_errors") {
      if (Number(e, e.value, 0, 100000, n)) {
        f.tmrErrors = static_cast<int>(n);
      }
    } else if (e.key == "unplug_after") {
      if (Number(e, e.value, 0, kMaxMs, n)) {
        f.unplugAfterMs = n;
      }
    } else if (e.key == "fail_write") {
      // A leading digit selects the numeric form, so "12abc" fails as a number rather than being
      // taken as a word. Otherwise the value must be one printable word of at most 64 characters.
      if (!e.value.empty() && e.value[0] >= '0' && e.value[0] <= '9') {
        if (Number(e, e.value, 1, 100000000, n)) {
          f.failWriteNumber = static_cast<int>(n);
        }
      } else if (Words(e.value).size() != 1 || !Printable(e.value) || e.value.size() > 64) {
        Fail(e.line, "fail_write takes a number or one command word");
      } else {
        f.failWriteCommand = e.value;
      }
    } else if (e.key == "boot_vanish_after") {
      if (Number(e, e.value, 0, 100000, n)) {
        f.bootVanishAfter = static_cast<int>(n);
      }
    } else {
      Fail(e.line, "unknown key \"" + e.key + "\" in [faults]");
    }
  }

  // "P0115" (four decimal digits) or "0x0115" (two bytes as written).
  bool Code(const Entry& e, std::string_view word, std::uint8_t& hi, std::uint8_t& lo) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Each decimal digit becomes one nibble: "P0115" gives hi = 0<<4|1 = 0x01 and lo = 1<<4|5 =
    // 0x15.
    if (word.size() == 5 && word[0] == 'P' && std::all_of(word.begin() + 1, word.end(), digit)) {
      hi = static_cast<std::uint8_t>((word[1] - '0') << 4 | (word[2] - '0'));
      lo = static_cast<std::uint8_t>((word[3] - '0') << 4 | (word[4] - '0'));
      return true;
    }
    std::int64_t raw = 0;
    // Only a lowercase "0x" with four hex digits is accepted: "0x0115" gives hi 0x01 and lo 0x15.
    if (word.size() == 6 && word.substr(0, 2) == "0x" && ParseNumber(word, raw)) {
      hi = static_cast<std::uint8_t>(raw >> 8);
      lo = static_cast<std::uint8_t>(raw & 0xFF);
      return true;
    }
    return Fail(e.line, e.key + ": \"" + std::string(word) +
                            "\" is not a code (P and four digits, or 0x and four hex digits)");
  }

  // The first word names the form and the rest are its numbers. The third number is a time of at
  // most one day in milliseconds, and the others are capped at max.
  bool Generator(const Entry& e, const std::vector<std::string_view>& words, std::int64_t max,
                 ValueGenerator& out) {
    struct Form {
      std::string_view name;
      ValueGenerator::Kind kind;
      std::size_t numbers;
      const char* usage;
    };
    static constexpr Form kForms[] = {
        {"const", ValueGenerator::Kind::Const, 1, "const VALUE"},
        {"ramp", ValueGenerator::Kind::Ramp, 3, "ramp LOW HIGH PERIOD_MS"},
        {"rise", ValueGenerator::Kind::Rise, 3, "rise FROM TO DURATION_MS"},
        {"wobble", ValueGenerator::Kind::Wobble, 3, "wobble CENTRE AMPLITUDE PERIOD_MS"},
    };
    if (words.empty()) {
      return Fail(e.line, e.key + ": the value generator is missing (const, ramp, rise, wobble)");
    }
    for (const Form& form : kForms) {
      if (words[0] != form.name) {
        continue;
      }
      if (words.size() != form.numbers + 1) {
        return Fail(e.line, e.key + ": expected \"" + form.usage + "\"");
      }
      // n[2] starts at 1, so a one-number const form passes the time check and then stores a time
      // of 0.
      std::int64_t n[3] = {0, 0, 1};
      for (std::size_t i = 0; i < form.numbers; ++i) {
        if (!Number(e, words[i + 1], 0, i == 2 ? 1000LL * 3600 * 24 : max, n[i])) {
          return false;
        }
      }
      if (n[2] <= 0) {
        return Fail(e.line, e.key + ": the time of \"" + form.usage + "\" must be above 0");
      }
      // A wobble must stay within 0..max: the amplitude cannot exceed the centre, and centre plus
      // amplitude cannot exceed max. With max 255, "wobble 200 60 1000" fails because 260 > 255.
      if (form.kind == ValueGenerator::Kind::Wobble && (n[1] > n[0] || n[0] + n[1] > max)) {
        return Fail(e.line, e.key + ": the wobble leaves 0.." + std::to_string(max));
      }
      out = ValueGenerator{form.kind, n[0], n[1], form.numbers == 1 ? 0 : n[2]};
      return true;
    }
    return Fail(e.line, e.key + ": unknown value generator \"" + std::string(words[0]) +
                            "\" (const, ramp, rise, wobble)");
  }

  // Every word must be a byte. The set merges duplicates, and the first bad word stops the list.
  bool ByteList(const Entry& e, std::set<std::uint8_t>& out) {
    for (std::string_view word : Words(e.value)) {
      std::uint8_t b = 0;
      if (!Byte(e, word, b)) {
        return false;
      }
      out.insert(b);
    }
    return true;
  }

  // The first pass only finds the family, since every other ECU key is judged against it.
  void CloseEcu() {
    if (!ecuOpen_ || !ok_) {
      return;
    }
    ecuOpen_ = false;
    SimEcuSetup setup;
    const Entry* family = nullptr;
    for (const Entry& e : ecu_.entries) {
      if (e.key == "family") {
        if (family != nullptr) {
          Fail(e.line, "family is given twice in this section");
          return;
        }
        family = &e;
      }
    }
    if (family == nullptr) {
      Fail(ecu_.line, "[ecu] needs a family (polled, itemlist or abs)");
      return;
    }
    if (family->value == "polled") {
      setup.family = SimEcuFamily::Polled;
    } else if (family->value == "itemlist") {
      setup.family = SimEcuFamily::ItemList;
    } else if (family->value == "abs") {
      setup.family = SimEcuFamily::Abs;
      // An abs ECU starts at address 0x28. Entries are applied afterwards, so an address key
      // overrides it.
      setup.address = 0x28;
    } else {
      Fail(family->line, "family must be polled, itemlist or abs");
      return;
    }
    seen_.clear();
    for (const Entry& e : ecu_.entries) {
      if (e.key != "family" && !EcuEntry(e, setup)) {
        return;
      }
    }
    // An ECU section is rejected without a part number, whatever else it holds.
    if (setup.partNumber.empty()) {
      Fail(ecu_.line, "[ecu] needs a part_number");
      return;
    }
    // Up to 18 codes are allowed for abs and 28 for the other families.
    const std::size_t maxCodes = setup.family == SimEcuFamily::Abs ? 18 : 28;
    if (setup.codes.size() > maxCodes) {
      Fail(ecu_.line, "at most " + std::to_string(maxCodes) + " codes fit one reply");
      return;
    }
    // Addresses must be unique across all ECUs committed so far.
    for (const SimEcuSetup& other : scenario_.ecus) {
      if (other.address == setup.address) {
        Fail(ecu_.line, "two ECUs at address " + std::to_string(setup.address));
        return;
      }
    }
    scenario_.ecus.push_back(std::move(setup));
  }

  bool EcuEntry(const Entry& e, SimEcuSetup& setup) {
    const bool polled = setup.family == SimEcuFamily::Polled;
    const bool items = setup.family == SimEcuFamily::ItemList;
    const bool abs = setup.family == SimEcuFamily::Abs;
    struct Rule {
      std::string_view key;
      bool repeats;
      bool fits;
    };
    // repeats marks keys allowed on several lines, and fits marks keys that apply to this family.
    // An unknown key and a misplaced key give different messages.
    const Rule rules[] = {
        {"address", false, true},      {"part_number", false, true},
        {"code", true, polled || abs}, {"freeze_frame", true, polled},
        {"counter", true, polled},     {"value", true, polled},
        {"refuse", true, polled},      {"silent", true, polled},
        {"supported", true, polled},   {"refuse_routine", true, polled},
        {"odd_routine", true, polled}, {"item", true, items},
        {"clears", true, items},
    };
    const Rule* rule = nullptr;
    for (const Rule& r : rules) {
      if (r.key == e.key) {
        rule = &r;
      }
    }
    if (rule == nullptr) {
      return Fail(e.line, "unknown key \"" + e.key + "\" in [ecu]");
    }
    if (!rule->fits) {
      return Fail(e.line, e.key + " does not apply to a family = " +
                              (polled  ? "polled"
                               : items ? "itemlist"
                                       : "abs") +
                              " ECU");
    }
    if (!rule->repeats && !Once(e)) {
      return false;
    }
    const std::vector<std::string_view> words = Words(e.value);
    if (e.key == "address") {
      if (!Byte(e, e.value, setup.address)) {
        return false;
      }
      if (setup.address == 0 || setup.address == 0xF1) {
        return Fail(e.line, "address must not be 0 or 0xF1 (the tester)");
      }
      return true;
    }
    if (e.key == "part_number") {
      return Text(e, 10, 10, setup.partNumber);
    }
    if (e.key == "code") {
      // words holds at least one entry here, because Line rejects empty values. With one word, the
      // code keeps SimCode's default status.
      if (words.size() > 2) {
        return Fail(e.line, "code takes a code and a status (current, stored or a byte)");
      }
      SimCode code;
      if (!Code(e, words[0], code.hi, code.lo)) {
        return false;
      }
      if (words.size() == 2) {
        if (words[1] == "current") {
          code.status = SimCode::kCurrent;
        } else if (words[1] == "stored") {
          code.status = 0;
        } else if (!Byte(e, words[1], code.status)) {
          return false;
        }
      }
      setup.codes.push_back(code);
      return true;
    }
    if (e.key == "freeze_frame") {
      // Eleven words are needed: the frame number 1..3, which matches the range ReadFreezeFrame
      // accepts, then the code, then nine 16-bit values for parameters 4..12.
      if (words.size() != 11) {
        return Fail(e.line, "freeze_frame takes FRAME CODE and nine values (parameters 4..12)");
      }
      SimFreezeFrame frame;
      std::int64_t n = 0;
      if (!Number(e, words[0], 1, 3, n) || !Code(e, words[1], frame.codeHi, frame.codeLo)) {
        return false;
      }
      frame.frame = static_cast<int>(n);
      for (std::size_t i = 0; i < 9; ++i) {
        if (!Number(e, words[2 + i], 0, 0xFFFF, n)) {
          return false;
        }
        frame.values[i] = static_cast<std::uint16_t>(n);
      }
      for (const SimFreezeFrame& other : setup.freezeFrames) {
        if (other.frame == frame.frame) {
          return Fail(e.line, "freeze frame " + std::to_string(frame.frame) + " is given twice");
        }
      }
      setup.freezeFrames.push_back(frame);
      return true;
    }
    if (e.key == "counter") {
      std::uint8_t lid = 0;
      std::uint8_t count = 0;
      if (words.size() != 2) {
        return Fail(e.line, "counter takes IDENTIFIER COUNT");
      }
      if (!Byte(e, words[0], lid) || !Byte(e, words[1], count)) {
        return false;
      }
      // Counts are accepted only for identifiers in the polled ECU's own counter table.
      if (!PolledEcu::IsCounter(lid)) {
        // The ECU answers only its counter identifiers with a count.
        return Fail(e.line,
                    "counter: " + std::to_string(lid) + " is not an error counter identifier");
      }
      if (!setup.counters.emplace(lid, count).second) {
        return Fail(e.line, "counter " + std::to_string(lid) + " is given twice");
      }
      return true;
    }
    if (e.key == "value" || e.key == "item") {
      if (words.size() < 2) {
        return Fail(e.line, e.key + " takes a number and a value generator");
      }
      std::uint8_t id = 0;
      if (!Byte(e, words[0], id)) {
        return false;
      }
      SimValue value;
      // Items are always one byte wide. Values default to two bytes, and only a polled ECU takes
      // "bytes WIDTH"; elsewhere "bytes" reaches Generator as an unknown form.
      value.bytes = items ? 1 : 2;
      std::size_t next = 1;
      if (polled && words[1] == "bytes") {
        std::int64_t width = 0;
        if (words.size() < 3) {
          return Fail(e.line, e.key + " takes \"bytes WIDTH\" with a width from 1 to 4");
        }
        if (!Number(e, words[2], 1, 4, width)) {
          return false;
        }
        value.bytes = static_cast<int>(width);
        next = 3;
      }
      // The same width rule as ReadLocalId: 3 bytes give 0xFFFFFF, so the generator is checked
      // against what the reply can carry.
      const std::int64_t max = value.bytes == 4 ? 0xFFFFFFFFLL : (1LL << (8 * value.bytes)) - 1;
      if (!Generator(e, std::vector<std::string_view>(words.begin() + next, words.end()), max,
                     value.generator)) {
        return false;
      }
      if (!setup.values.emplace(id, value).second) {
        return Fail(e.line, e.key + " " + std::to_string(id) + " is given twice");
      }
      return true;
    }
    if (e.key == "refuse") {
      return ByteList(e, setup.refused);
    }
    if (e.key == "silent") {
      return ByteList(e, setup.silent);
    }
    if (e.key == "supported") {
      // Any supported line switches the ECU into listed-only mode.
      setup.onlyListedSupported = true;
      return ByteList(e, setup.supported);
    }
    if (e.key == "refuse_routine") {
      return ByteList(e, setup.refusedRoutines);
    }
    if (e.key == "odd_routine") {
      return ByteList(e, setup.oddRoutines);
    }
    // clears
    std::set<std::uint8_t> cleared;
    if (!ByteList(e, cleared)) {
      return false;
    }
    // Each line's items are appended in ascending order. Across several lines the list keeps
    // duplicates, because it is a vector.
    setup.clearedItems.insert(setup.clearedItems.end(), cleared.begin(), cleared.end());
    return true;
  }

  std::string source_;
  SimScenario scenario_;
  Section section_ = Section::None;
  std::set<std::string> seen_;
  bool moduleSeen_ = false;
  bool faultsSeen_ = false;
  bool ecuOpen_ = false;
  EcuSection ecu_;
  bool ok_ = true;
  std::string error_;
};

}  // namespace

std::optional<SimScenario> ScenarioParser::Parse(std::string_view text,
                                                 const std::string& sourceName,
                                                 std::string& error) {
  // A fresh Reader per call means no section or error state carries over between texts.
  Reader reader(sourceName);
  return reader.Run(text, error);
}

std::optional<SimScenario> ScenarioParser::ParseFile(const std::filesystem::path& path,
                                                     std::string& error) {
  std::error_code ec;
  // The size is checked before reading, so an oversized file is never loaded.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read the scenario file " + path.string();
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    error = path.string() + ": a scenario file is at most 1 MiB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching end of file is expected; any other stream failure counts as a read error.
  if (!in.good() && !in.eof()) {
    error = "cannot read the scenario file " + path.string();
    return std::nullopt;
  }
  std::optional<SimScenario> scenario = Parse(text, path.string(), error);
  if (scenario) {
    // The scenario is named after the file name without its extension: "scenarios/idle.txt" gives
    // "idle".
    scenario->name = path.stem().string();
  }
  return scenario;
}
