/*
 * Turns the input reports of the identifier-polled live page into row values. ClassifyPolledReply
 * sorts a report, PolledReplyData cuts out its value bytes, and DecodePolledReply (or
 * DecodePolledReport for a whole report) applies the profile's rule. A rule is looked up in a
 * fixed order: the profile's own deviations, then those of each profile named by sameAs in turn,
 * and last the profile's own base table. A deviation therefore hides a base rule, and a kSkip
 * deviation removes it. Word forms give ON/OFF or Normal/Abnormal directly; every other form
 * computes (raw + bias) x scale x scale2 + offset, converts it to the user's unit and formats the
 * text.
 */
#include "ecu/polled_reply_decoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/number_format.h"
#include "ecu/polled_live_rows.h"
#include "ecu/unit_conversion.h"

namespace {

// Service bytes compared at report byte 5; a negative reply also names the refused service at byte
// 6 and a response code at byte 7.
constexpr std::uint8_t kPositiveReply = 0x61;
constexpr std::uint8_t kNegativeReply = 0x7F;
constexpr std::uint8_t kReadDataByLocalId = 0x21;
// Shares the value 0x21 with kReadDataByLocalId but is a response code, so it is only compared at
// byte 7, never at byte 6.
constexpr std::uint8_t kBusyRepeatRequest = 0x21;
constexpr std::uint8_t kResponsePending = 0x78;
// Value bytes start at report byte 7, after the identifier at byte 6; byte 4 holds the frame
// length that PolledReplyData reads.
constexpr std::size_t kFirstValueByte = 7;
constexpr std::size_t kLengthByte = 4;

using S = PolledSource;
using F = PolledForm;
using Q = PolledQuantity;

constexpr double kPerMmHg = 0.13333333333333333;  // kPa per mmHg

// The builders fill PolledFormula in field order (source, quantity, form, scale, offset, scale2,
// bias, mphScale), so every field a builder does not take keeps its default, e.g. bias 0 and
// scale2 1.
constexpr PolledFormula Int(S source, double scale = 1, double offset = 0) {
  return {source, Q::kPlain, F::kInt, scale, offset};
}
constexpr PolledFormula Num(S source, double scale, double offset = 0) {
  return {source, Q::kPlain, F::kNum, scale, offset};
}
// Kpa takes scale2 before offset, unlike the field order: Kpa(W, 0.00254364, 1, -20) gives scale2
// 1 and offset -20.
constexpr PolledFormula Kpa(S source, double scale, double scale2 = 1, double offset = 0) {
  return {source, Q::kPressure, F::kInt, scale, offset, scale2};
}
constexpr PolledFormula Celsius(S source, double scale, double offset) {
  return {source, Q::kTemperature, F::kInt, scale, offset};
}
// Speed rules keep offset 0 and bias 0; mphScale replaces scale and scale2 when the user's speed
// unit is 1.
constexpr PolledFormula Kmh(S source, double scale, double mphScale) {
  return {source, Q::kSpeed, F::kInt, scale, 0, 1, 0, mphScale};
}
constexpr PolledFormula Hours(S source, double scale) {
  return {source, Q::kPlain, F::kHours, scale};
}
// Only the form matters here: the word forms return in DecodePolledReply before any scale or
// offset is applied.
constexpr PolledFormula Word(F form) {
  return {S::kWord, Q::kPlain, form};
}
// Its default form is kNotDecoded, so a lid listed with kSkip in a deviation table makes
// FindPolledFormula return nullopt and hides the base rule.
constexpr PolledFormula kSkip{};

struct Entry {
  std::uint8_t lid;
  PolledFormula formula;
  // Empty matches every part number; a non-empty one makes FindEntry pass this entry over for
  // other parts, so the search goes on past it.
  std::string_view onlyForPart{};  // the rule holds for this part number alone
};

// Profile "20001" and the 16-bit profiles built on it.
constexpr PolledFormula kRefPressure = Kpa(S::kWord, 0.9277344, kPerMmHg);
constexpr PolledFormula kRefVolt = Num(S::kWord, 0.004882813);
constexpr PolledFormula kRefTemperature = Celsius(S::kWord, 1, -40);
constexpr PolledFormula kRefIgnition = Num(S::kWord, 0.1, -20);
constexpr PolledFormula kRefInjector = Int(S::kWord, 0.004);
constexpr PolledFormula kRefCoValve = Int(S::kWord, 10);
constexpr PolledFormula kRefCounter = Hours(S::kWord, 5);
constexpr PolledFormula kRefInternal = Num(S::kByte7, 0.01953125);
// Base of the word-scaled profiles, used only when no deviation table in the sameAs chain lists
// the lid. E.g. lid 6 with bytes 0x00 0x64: raw 100, 100 x 1 - 40 = 60 before ConvertTemperature.
constexpr Entry kReference[] = {
    {9, Int(S::kWord, 3.90625)},
    {12, Kmh(S::kWord, 1, 0.621371192)},
    {8, kRefPressure},
    {5, kRefPressure},
    {4, kRefVolt},
    {91, kRefVolt},
    {94, kRefVolt},
    {102, kRefVolt},
    {6, kRefTemperature},
    {7, kRefTemperature},
    {10, Num(S::kWord, 0.01831055)},
    {11, Int(S::kByte8)},
    {107, Word(F::kNormal)},
    {106, Word(F::kNormal)},
    {22, kRefIgnition},
    {23, kRefIgnition},
    {24, kRefIgnition},
    {25, kRefIgnition},
    {14, kRefInjector},
    {15, kRefInjector},
    {16, kRefInjector},
    {17, kRefInjector},
    {18, kRefInjector},
    {19, kRefInjector},
    {20, kRefInjector},
    {21, kRefInjector},
    {2, Word(F::kOn)},
    {98, Word(F::kOn)},
    {30, kRefCoValve},
    {31, kRefCoValve},
    {33, kRefCoValve},
    {34, kRefCoValve},
    {68, Hours(S::kWord, 1)},
    {71, kRefCounter},
    {73, kRefCounter},
    {75, kRefCounter},
    {77, kRefCounter},
    {79, kRefCounter},
    {81, kRefCounter},
    {83, kRefCounter},
    {95, kRefInternal},
    {97, kRefInternal},
    {140, kRefPressure},
    {141, kRefTemperature},
    {152, kRefTemperature},
    {158, Int(S::kWord, 0.002441)},
};

// Profile "20002" and the profiles built on it.
constexpr PolledFormula kBytePressure = Kpa(S::kWord, 0.01449585, kPerMmHg);
constexpr PolledFormula kByteTemperature = Celsius(S::kByte7, 0.625, -30);
constexpr PolledFormula kByteVolt = Num(S::kByte7, 0.01953125);
constexpr PolledFormula kByteIgnition = Num(S::kByte7, 0.3580859, -22.92);
constexpr PolledFormula kByteInjector = Int(S::kWord, 2);
constexpr PolledFormula kByteCoValve = Int(S::kByte7, 8, -1024);
// Base of the profiles that count seconds; it has no rule for lids 102, the 71..83 counters, 140,
// 141, 152 or 158, so those decode to nothing unless a deviation adds one, as 20010 does for 102.
constexpr Entry kByteOriented[] = {
    {9, Int(S::kWord, 0.390625)},
    {12, Kmh(S::kWord, 0.5, 0.310685596)},
    {8, kBytePressure},
    {5, kBytePressure},
    {4, Num(S::kWord, 0.004882813)},
    {6, kByteTemperature},
    {7, kByteTemperature},
    {10, Num(S::kByte7, 0.078125)},
    {11, Int(S::kByte7)},
    {91, kByteVolt},
    {94, kByteVolt},
    {95, kByteVolt},
    {97, kByteVolt},
    {22, kByteIgnition},
    {23, kByteIgnition},
    {24, kByteIgnition},
    {25, kByteIgnition},
    {14, kByteInjector},
    {15, kByteInjector},
    {16, kByteInjector},
    {17, kByteInjector},
    {18, kByteInjector},
    {19, kByteInjector},
    {20, kByteInjector},
    {21, kByteInjector},
    {30, kByteCoValve},
    {31, kByteCoValve},
    {33, kByteCoValve},
    {34, kByteCoValve},
    {68, Hours(S::kLong, 1)},
    {107, Word(F::kNormal)},
    {106, Word(F::kNormal)},
    {2, Word(F::kOn)},
    {98, Word(F::kOn)},
};

// The supercharger, oil temperature and VVT identifiers of the reference table serve only
// "20005", "20008" and "20009".
constexpr Entry kNoSupercharger[] = {{140, kSkip}, {141, kSkip}, {152, kSkip}, {158, kSkip}};

// The bias is added before scaling: word 1210 gives (1210 - 210) x 0.01831055 = 18.31055.
constexpr Entry k20003[] = {
    {10, {S::kWord, Q::kPlain, F::kNum, 0.01831055, 0, 1, -210}},  // (W - 210) x 0.01831055
};

constexpr PolledFormula k20005CoValve = Int(S::kByte7, 0.78125, -100);
// The lid 68 rule holds for part number 21175-0883 alone; other parts of 20005 fall through to the
// reference rule Hours(W, 1).
constexpr Entry k20005[] = {
    {30, k20005CoValve},
    {31, k20005CoValve},
    {33, k20005CoValve},
    {34, k20005CoValve},
    {95, Num(S::kByte7, 0.004882813)},
    {68, Hours(S::kWord, 3), "21175-0883"},
};

// Shared by 20008 and 20009; their other lids take the reference rules, the supercharger ones
// included, as neither names a sameAs.
constexpr PolledFormula k20008CoValve = Int(S::kByte7, 10);
constexpr Entry k20008[] = {
    {30, k20008CoValve},
    {31, k20008CoValve},
    {33, k20008CoValve},
    {34, k20008CoValve},
};

// Byte 0 minus 40: 0x64 gives 100 x 1 - 40 = 60.
constexpr PolledFormula kB7Temperature = Celsius(S::kByte7, 1, -40);
// Byte 0 in half steps from -64: 0x80 gives 128 x 0.5 - 64 = 0.
constexpr PolledFormula kHalfStepIgnition = Num(S::kByte7, 0.5, -64);
constexpr Entry k30003[] = {
    {9, Int(S::kWord, 0.25)},
    {12, Kmh(S::kByte7, 1, 0.621371192)},
    {5, Kpa(S::kByte7, 1)},
    {4, Num(S::kByte7, 0.01831055)},
    {6, kB7Temperature},
    {7, kB7Temperature},
    {91, Num(S::kByte7, 0.392157)},
    {22, kHalfStepIgnition},
    {23, kHalfStepIgnition},
    {24, kHalfStepIgnition},
    {25, kHalfStepIgnition},
    {107, Word(F::kNormalInverted)},
    {2, Word(F::kOnInverted)},
};

// 20006 names no sameAs, so only these five lids differ from the byte-oriented base.
constexpr PolledFormula k20006Pressure = Kpa(S::kWord, 0.00254364, 1, -20);
constexpr Entry k20006[] = {
    {9, Int(S::kWord, 0.1953125)}, {12, Kmh(S::kWord, 0.1, 0.0621371192)}, {8, k20006Pressure},
    {5, k20006Pressure},           {91, Num(S::kByte7, 0.004882813)},
};

// The kSkip on lid 11 reaches 20017 through its sameAs, but 20011 lists its own lid 11 first, so
// 20011 and 20012 still decode it.
constexpr Entry k20007[] = {
    {9, Int(S::kWord, 0.1953125)},
    {12, Kmh(S::kByte7, 1, 0.621371192)},
    {8, Kpa(S::kWord, 0.00254364, 1, -20)},
    {5, Kpa(S::kWord, 0.00509, 1, -20)},
    {4, Num(S::kByte7, 0.01831055)},
    {91, Num(S::kByte7, 0.004882813)},
    {11, kSkip},
};

constexpr Entry k20011[] = {
    {6, kB7Temperature},
    {7, kB7Temperature},
    {11, Int(S::kByte7)},
};

// 20012 chains to 20011 and then 20007, so for lid 11 it finds the Int(B7) rule of 20011 before
// the kSkip of 20007.
constexpr Entry k20012[] = {
    {9, Int(S::kWord, 0.3)},
};

constexpr Entry k20017[] = {
    {9, Int(S::kWord, 0.25)},
    {4, Num(S::kByte7, 0.0196)},
};

constexpr PolledFormula k20010Injector = Int(S::kWord, 0.004);
constexpr Entry k20010[] = {
    {9, Int(S::kWord, 0.25)},
    {12, Kmh(S::kByte7, 1, 0.621371192)},
    {8, Kpa(S::kWord, 0.01449585)},
    {5, Kpa(S::kByte7, 1)},
    {4, Num(S::kByte7, 0.3921569)},
    {6, kB7Temperature},
    {7, kB7Temperature},
    {91, Num(S::kByte7, 0.3921569)},
    {102, Num(S::kByte7, 0.01953125)},
    {22, kHalfStepIgnition},
    {23, kHalfStepIgnition},
    {24, kHalfStepIgnition},
    {25, kHalfStepIgnition},
    {14, k20010Injector},
    {15, k20010Injector},
    {16, k20010Injector},
    {17, k20010Injector},
    {18, k20010Injector},
    {19, k20010Injector},
    {20, k20010Injector},
    {21, k20010Injector},
    {95, kSkip},
};

// The deviations of the sameAs chain are searched before base, and base comes from this profile
// alone, never from the sameAs profiles.
struct Profile {
  std::string_view code;
  std::span<const Entry> deviations;
  std::string_view sameAs;  // a profile whose deviations apply where this one lists none
  std::span<const Entry> base;
  // Read by PolledCountsSeconds, which picks the hours-minutes-seconds text for kHours rules.
  bool countsSeconds;  // operating hours as "1h 00m 01s"
};

constexpr std::array<Profile, 13> kProfiles{{
    {"20001", kNoSupercharger, {}, kReference, false},
    {"20003", k20003, "20001", kReference, false},
    {"20005", k20005, {}, kReference, false},
    {"20008", k20008, {}, kReference, false},
    {"20009", k20008, {}, kReference, false},
    {"30003", k30003, "20001", kReference, false},
    {"20002", {}, {}, kByteOriented, true},
    {"20006", k20006, {}, kByteOriented, true},
    {"20007", k20007, {}, kByteOriented, true},
    {"20011", k20011, "20007", kByteOriented, true},
    {"20012", k20012, "20011", kByteOriented, true},
    {"20017", k20017, "20007", kByteOriented, true},
    {"20010", k20010, {}, kByteOriented, true},
}};

// Linear search; nullptr for a code not in kProfiles, which ends a sameAs chain and makes
// FindPolledFormula give nullopt.
const Profile* FindProfile(std::string_view code) {
  for (const Profile& profile : kProfiles) {
    if (profile.code == code) {
      return &profile;
    }
  }
  return nullptr;
}

// Returns the first entry with the lid whose part condition holds, so table order decides between
// a part-specific and a general entry for one lid.
const Entry* FindEntry(std::span<const Entry> entries, std::string_view partNumber,
                       std::uint8_t lid) {
  for (const Entry& entry : entries) {
    if (entry.lid == lid && (entry.onlyForPart.empty() || entry.onlyForPart == partNumber)) {
      return &entry;
    }
  }
  return nullptr;
}

// Bytes past the span read as 0, so a short reply decodes as if zero-padded.
std::uint32_t ByteAt(std::span<const std::uint8_t> data, std::size_t index) {
  return index < data.size() ? data[index] : 0u;
}

// Big-endian: bytes 0x12 0x34 give 4660 as W, 18 as B7 and 52 as B8.
double RawValue(PolledSource source, std::span<const std::uint8_t> data) {
  switch (source) {
    case S::kWord:
      return ByteAt(data, 0) * 256 + ByteAt(data, 1);
    case S::kByte7:
      return ByteAt(data, 0);
    case S::kByte8:
      return ByteAt(data, 1);
    case S::kLong:
      // ByteAt returns std::uint32_t, so the shift by 24 stays within unsigned 32-bit arithmetic.
      return static_cast<double>(ByteAt(data, 0) << 24 | ByteAt(data, 1) << 16 |
                                 ByteAt(data, 2) << 8 | ByteAt(data, 3));
  }
  return 0;
}

// The test !(value > 0) also sends NaN to 0, and the cap keeps the value in range for the integer
// cast.
std::uint64_t WholeSeconds(double value) {
  if (!(value > 0)) {
    return 0;
  }
  return static_cast<std::uint64_t>(std::fmin(value, 1.0e15));
}

}  // namespace

// Reads only bytes 5..7; anything but 0x61, or 0x7F naming readDataByLocalIdentifier, is kNone.
PolledReplyKind ClassifyPolledReply(const HidReport& report, std::uint16_t lastRequestedLid) {
  if (report[5] == kPositiveReply) {
    // A consumed reply has byte 6 cleared: it never matches, as 0 is never requested.
    return lastRequestedLid != 0 && report[6] == lastRequestedLid ? PolledReplyKind::kValue
                                                                  : PolledReplyKind::kOtherValue;
  }
  if (report[5] == kNegativeReply && report[6] == kReadDataByLocalId) {
    // A busy ECU supports the identifier all the same; the module asks again on its next round.
    const bool answerFollows = report[7] == kResponsePending || report[7] == kBusyRepeatRequest;
    // Any response code other than pending or busy counts as refused.
    return answerFollows ? PolledReplyKind::kPending : PolledReplyKind::kRefused;
  }
  return PolledReplyKind::kNone;
}

std::span<const std::uint8_t> PolledReplyData(const HidReport& report) {
  const std::size_t length = report[kLengthByte];  // counts 0x61 and the identifier
  // A length of 2 or less gives an empty span; a length of 4 gives the two bytes 7 and 8.
  const std::size_t count = length > 2 ? length - 2 : 0;
  // The clamp keeps the span inside the report whatever the length byte says.
  const std::size_t room = kReportSize - kFirstValueByte;
  return std::span<const std::uint8_t>(report).subspan(kFirstValueByte, std::min(count, room));
}

// Gives nullopt for an unknown profile, a lid in no table, or a kNotDecoded rule.
std::optional<PolledFormula> FindPolledFormula(std::string_view profileCode,
                                               std::string_view partNumber, std::uint8_t lid) {
  const Profile* profile = FindProfile(profileCode);
  if (profile == nullptr) {
    return std::nullopt;
  }
  const Entry* entry = nullptr;
  // Walks the sameAs chain until a deviation matches; the chain ends at an empty sameAs or at a
  // code FindProfile does not know.
  for (const Profile* p = profile; p != nullptr && entry == nullptr;
       p = p->sameAs.empty() ? nullptr : FindProfile(p->sameAs)) {
    entry = FindEntry(p->deviations, partNumber, lid);
  }
  if (entry == nullptr) {
    // Only the requested profile's own base is consulted, never that of a sameAs profile.
    entry = FindEntry(profile->base, partNumber, lid);
  }
  if (entry == nullptr || entry->formula.form == F::kNotDecoded) {
    return std::nullopt;
  }
  return entry->formula;
}

bool PolledCountsSeconds(std::string_view profileCode) {
  const Profile* profile = FindProfile(profileCode);
  return profile != nullptr && profile->countsSeconds;
}

// Hours have no upper limit, while minutes and seconds stay below 60 and so fit two digit
// characters: 7325 gives "2h 02m 05s".
std::string FormatPolledHours(std::uint64_t seconds) {
  const std::uint64_t minutes = seconds % 3600 / 60;
  const std::uint64_t rest = seconds % 60;
  std::string text = std::to_string(seconds / 3600) + "h ";
  text += static_cast<char>('0' + minutes / 10);
  text += static_cast<char>('0' + minutes % 10);
  text += "m ";
  text += static_cast<char>('0' + rest / 10);
  text += static_cast<char>('0' + rest % 10);
  text += "s";
  return text;
}

// Needs both a page row for the lid and a rule; a lid not on the page gives nothing, even when a
// rule exists.
std::optional<PolledValue> DecodePolledReply(std::string_view profileCode,
                                             std::string_view partNumber, std::uint8_t lid,
                                             std::span<const std::uint8_t> data,
                                             const UserSettings& units) {
  const std::optional<std::size_t> row = PolledLiveRowOfLid(lid);
  const std::optional<PolledFormula> formula = FindPolledFormula(profileCode, partNumber, lid);
  if (!row || !formula) {
    return std::nullopt;
  }
  PolledValue result;
  result.row = *row;

  // Word forms read bytes 0 and 1 as flags whatever the rule's source is.
  const bool b7Set = ByteAt(data, 0) != 0;
  const bool anySet = b7Set || ByteAt(data, 1) != 0;
  switch (formula->form) {
    case F::kNormal:
    case F::kNormalInverted: {
      // Comparing with the form inverts the meaning for kNormalInverted, where a non-zero byte 0
      // gives Abnormal.
      const bool normal = b7Set == (formula->form == F::kNormal);
      result.word = normal ? PolledWord::kNormal : PolledWord::kAbnormal;
      result.text = normal ? "Normal" : "Abnormal";
      result.number = normal ? 1 : 0;
      return result;
    }
    case F::kOn:
    case F::kOnInverted: {
      const bool on = anySet == (formula->form == F::kOn);
      result.word = on ? PolledWord::kOn : PolledWord::kOff;
      result.text = on ? "ON" : "OFF";
      result.number = on ? 1 : 0;
      return result;
    }
    default:
      break;
  }

  const double raw = RawValue(formula->source, data);
  // E.g. lid 8 of 20006 with word 10000: 10000 x 0.00254364 x 1 - 20 = 5.4364 before
  // ConvertPressure.
  double value = (raw + formula->bias) * formula->scale * formula->scale2 + formula->offset;
  switch (formula->quantity) {
    case Q::kPressure:
      value = ConvertPressure(value, units.PressureUnit());
      break;
    case Q::kTemperature:
      value = ConvertTemperature(value, units.TemperatureUnit());
      break;
    case Q::kSpeed:
      // Each profile names its own mph factor; the product is taken from the raw value.
      if (units.SpeedUnit() == 1) {
        // Scale, scale2 and offset are dropped here: reference lid 12 with word 100 is 100 for
        // other units and 62.1371192 before formatting for unit 1.
        value = (raw + formula->bias) * formula->mphScale;
      }
      break;
    case Q::kPlain:
      break;
  }

  if (formula->form == F::kNum) {
    result.text = FormatNum(value);
  } else if (formula->form == F::kHours && PolledCountsSeconds(profileCode)) {
    result.text = FormatPolledHours(WholeSeconds(value));
  } else {
    result.text = FormatInt(value);
  }
  // The graph number is read back from the formatted text, while the word forms set 1 or 0 above.
  result.number = ParseLeadingNumber(result.text);
  return result;
}

// Checks byte 5 only and takes the lid from byte 6, so it also decodes replies classified as
// kOtherValue.
std::optional<PolledValue> DecodePolledReport(std::string_view profileCode,
                                              std::string_view partNumber, const HidReport& report,
                                              const UserSettings& units) {
  if (report[5] != kPositiveReply) {
    return std::nullopt;
  }
  return DecodePolledReply(profileCode, partNumber, PolledReplyLid(report), PolledReplyData(report),
                           units);
}
