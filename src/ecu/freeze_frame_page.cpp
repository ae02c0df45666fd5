#include "ecu/freeze_frame_page.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "base/live_values.h"
#include "base/number_format.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_link.h"

namespace {

constexpr std::uint8_t kFiEcu = 0x11;
constexpr std::uint8_t kAbsEcu = 0x28;
constexpr std::uint8_t kCurrentCodesReply = 0x53;  // readDiagnosticTroubleCodes, positive
constexpr std::uint8_t kFreezeFrameReply = 0x52;   // readFreezeFrameData, positive
constexpr std::uint8_t kAbsCodesReply = 0x58;      // readDiagnosticTroubleCodesByStatus
constexpr std::uint8_t kNegativeReply = 0x7F;
constexpr std::uint8_t kReadFreezeFrame = 0x12;
constexpr std::uint8_t kResponsePending = 0x78;
constexpr std::uint8_t kBusy = 0x21;
constexpr std::size_t kLastDataByte = 64;  // the message spans bytes 5..L+4 of the report

// The module polls slot 24 (the value asked for) nine times a round and the three frames' codes
// once each: more refusals than that in a row without a value mean the value itself is refused.
constexpr int kRefusalsBeforeSkip = 4;

constexpr TextId kCaptionTexts[kFreezeCaptionCount] = {
    TX_FREEZE_CURRENT_ERRORS, TX_FREEZE_STORED_ERRORS, TX_FREEZE_FIRST_ERROR,
    TX_FREEZE_SECOND_ERROR,   TX_FREEZE_THIRD_ERROR,
};

// The message length L of a reply, or 0 when the report cannot hold the message it announces.
std::size_t MessageLength(const HidReport& report) {
  const std::size_t length = report[4];
  return length + 4 <= kLastDataByte ? length : 0;
}

// The runtime's general format with four significant digits ("12.52", "0", "1200").
std::string FourSignificantDigits(double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
  return std::string(buffer, result.ptr);
}

FreezeValues NoValues() {
  FreezeValues values;
  values.fill(std::string(kNoValueText));
  return values;
}

template <typename T>
bool Assign(T& field, const T& value) {
  if (field == value) {
    return false;
  }
  field = value;
  return true;
}

}  // namespace

std::optional<std::string> FreezeFrameValueText(const std::string& profileCode, std::uint8_t pid,
                                                std::uint8_t hi, std::uint8_t lo) {
  const bool first = profileCode == "20001";
  if (!first && profileCode != "20002") {
    return std::nullopt;
  }
  const double d = hi * 256.0 + lo;
  double value = 0;
  switch (pid) {
    case 4:  // TPS
      value = first ? d * 0.004883 : d * 0.1220703;
      break;
    case 5:  // IAP
    case 8:  // AP
      value = first ? d * 0.927734 : d * 0.01449585;
      break;
    case 6:  // ET
    case 7:  // IAT
      value = first ? d - 40 : hi * 0.625 - 30;
      break;
    case 9:  // ES
      value = d * 0.390625;
      break;
    case 10:  // BV, the one value with decimals
      return FourSignificantDigits(first ? d * 0.018311 : hi * 0.078125);
    case 11:  // GP
      value = first ? lo : hi;
      break;
    case 12:  // VSS
      value = first ? d : d * 0.5;
      break;
    default:
      return std::nullopt;
  }
  return FormatInt(value);
}

FreezeFrameReport::FreezeFrameReport() {
  for (FreezeFrameRecord& frame : frames) {
    frame.values = NoValues();
  }
}

FreezeFramePage::FreezeFramePage(SessionState& session, ModuleLink& link, TextTable& texts,
                                 const EcuProfile& profile, std::function<bool()> isReplaying)
    : session_(session),
      link_(link),
      texts_(texts),
      profile_(profile),
      isReplaying_(std::move(isReplaying)) {
  display_.frameValues.fill(NoValues());
}

void FreezeFramePage::Tick() {
  // Sessions of the item-list family and of the ABS ECU are not this page's.
  const std::uint16_t mode = session_.ecuMode;
  if (mode == ecu_mode::kFiItemList || mode == ecu_mode::kAbs) {
    return;
  }
  if (texts_.IsRefreshPending(TextGroup::FreezeFrames)) {
    Relabel();
  }
  // The module polls this page's list only while the page is shown; a reply that came for
  // another page's list is that page's to take.
  const bool listed = session_.listedPage == PollingList::kFreezeFrames &&
                      session_.currentPage == page::kFreezeFrames;
  const bool replaying = Replaying();
  if (replaying) {
    Decode(link_.InputReport(), false, true);
  } else if (listed && link_.ReportPending()) {
    Decode(link_.InputReport(), false, false);
  }
  // Away from the page the cycle starts over, as the controller does when it lists the page
  // again: frame 1, PID 4. A recording names its frames itself.
  if (listed) {
    link_.ConsumeReport();
  } else if (!replaying) {
    maxFrame_ = 0;
    RestartCycle();
  }
}

void FreezeFramePage::Relabel() {
  texts_.MarkRefreshed(TextGroup::FreezeFrames);
  const std::string& codeLayout = texts_.Text(TX_FREEZE_CODE_COLUMNS);
  display_.currentColumns =
      ParseColumnLayout(codeLayout + "," + std::to_string(kCurrentDescriptionWidth) + ";");
  display_.storedColumns =
      ParseColumnLayout(codeLayout + "," + std::to_string(kStoredDescriptionWidth) + ";");
  display_.frameColumns = ParseColumnLayout(texts_.Text(TX_FREEZE_FRAME_COLUMNS));
  display_.currentErrors.clear();
  display_.storedErrors = {};
  display_.frameValues.fill(NoValues());
  for (std::size_t i = 0; i < kFreezeCaptionCount; ++i) {
    display_.captions[i] = texts_.Text(kCaptionTexts[i]);
    report_.captions[i] = display_.captions[i];
  }
  Changed();
}

void FreezeFramePage::Decode(const HidReport& report, bool quiet, bool replaying) {
  const std::size_t length = MessageLength(report);
  if (length == 0) {
    return;
  }
  const std::uint8_t source = report[3];
  const std::uint8_t service = report[5];
  if (!quiet && length >= 2 &&
      ((source == kFiEcu && service == kCurrentCodesReply) ||
       (source == kAbsEcu && service == kAbsCodesReply))) {
    session_.dtcCount = report[6];
  }
  if (service == kCurrentCodesReply && length >= 2) {
    DecodeCurrentCodes(report, quiet);
  } else if (service == kFreezeFrameReply && length >= 5) {
    if (report[length + 4] == kFreezeCodeRecord) {
      DecodeFrameCode(report, quiet);
    } else {
      DecodeFrameValue(report, quiet, replaying);
    }
  } else if (service == kNegativeReply && length >= 3 && !replaying) {
    SkipRefusedValue(report);
  }
  // Anything else is no reply of this page's.
}

void FreezeFramePage::DecodeCurrentCodes(const HidReport& report, bool quiet) {
  // Byte 6 counts the codes the ECU holds; the list takes what the message carries.
  const std::size_t count = (report[4] - 2) / 2;
  std::vector<ShownTroubleCode> codes;
  codes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    codes.push_back(ShowTroubleCode(texts_, report[7 + 2 * i], report[8 + 2 * i]));
  }
  if (!quiet && Assign(display_.currentErrors, codes)) {
    Changed();
  }
  report_.currentCodes = std::move(codes);
}

void FreezeFramePage::DecodeFrameCode(const HidReport& report, bool quiet) {
  const std::uint8_t frame = report[6];
  if (frame < 1 || frame > kFreezeFrameCount) {
    return;
  }
  const std::size_t index = frame - 1u;
  if (TroubleCodeNumber(report[7], report[8]) == 0) {
    // The frame holds no error (any more, after the codes were cleared): nothing to show.
    maxFrame_ = std::min<std::uint16_t>(maxFrame_, index);
    ClearFrame(index, quiet);
    return;
  }
  maxFrame_ = std::max<std::uint16_t>(maxFrame_, frame);
  const ShownTroubleCode shown = ShowTroubleCode(texts_, report[7], report[8]);
  report_.frames[index].caption = shown.code + ", " + shown.description;
  if (!quiet && Assign(display_.storedErrors[index], shown)) {
    Changed();
  }
}

void FreezeFramePage::DecodeFrameValue(const HidReport& report, bool quiet, bool replaying) {
  const std::uint8_t frame = report[6];
  const std::uint8_t pid = report[report[4] + 4];
  if (replaying) {
    // A recording answers whatever was asked then.
    frame_ = frame;
    pid_ = pid;
  } else if (frame != frame_ || pid != pid_) {
    return;  // the answer to an earlier request, or to none of this page's
  }
  if (pid < kFirstFreezePid || pid > kLastFreezePid || frame < 1 || frame > kFreezeFrameCount) {
    return;
  }
  refusalsInARow_ = 0;
  // An empty frame answers zeros, which would read as values: only a frame that holds an error
  // shows them.
  if (frame <= maxFrame_) {
    if (const auto text = FreezeFrameValueText(profile_.profileCode, pid, report[7], report[8])) {
      const std::size_t index = frame - 1u;
      const std::size_t column = pid - kFirstFreezePid;
      report_.frames[index].values[column] = *text;
      if (!quiet && Assign(display_.frameValues[index][column], *text)) {
        Changed();
      }
    }
  }
  AdvanceRequest(replaying);
}

void FreezeFramePage::SkipRefusedValue(const HidReport& report) {
  // A refused value would hold the cycle on it for good: after enough refusals in a row it is
  // skipped and keeps "---".
  const std::uint8_t code = report[7];
  if (report[6] != kReadFreezeFrame || code == kResponsePending || code == kBusy ||
      session_.requestPending) {
    return;
  }
  if (++refusalsInARow_ >= kRefusalsBeforeSkip) {
    refusalsInARow_ = 0;
    AdvanceRequest(false);
  }
}

void FreezeFramePage::ClearFrame(std::size_t index, bool quiet) {
  report_.frames[index].caption.clear();
  report_.frames[index].values = NoValues();
  if (quiet) {
    return;
  }
  bool changed = Assign(display_.storedErrors[index], ShownTroubleCode{});
  changed |= Assign(display_.frameValues[index], NoValues());
  if (changed) {
    Changed();
  }
}

void FreezeFramePage::AdvanceRequest(bool replaying) {
  if (pid_ >= kLastFreezePid) {
    // Frame after frame up to the highest one holding an error, then the first again.
    frame_ = frame_ < maxFrame_ ? static_cast<std::uint16_t>(frame_ + 1) : 1;
    pid_ = kFirstFreezePid;
  } else {
    ++pid_;
  }
  if (replaying) {
    return;  // nothing to ask a recording
  }
  // The session controller stores the request in slot 24 on its next tick.
  session_.freezeFrameNumber = frame_;
  session_.freezeRecordId = pid_;
  session_.requestPending = true;
}

void FreezeFramePage::RestartCycle() {
  frame_ = 1;
  pid_ = kFirstFreezePid;
  refusalsInARow_ = 0;
}
