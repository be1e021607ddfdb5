/*
 * Runs one adjustment pass on the calling thread. It first runs a start test, then adjusts the
 * chosen range or the phase, then writes the new block and verifies it. When that write fails, the
 * block is read back from the device. The result records each outcome: whether the start test
 * passed, success, the block, whether the block was lost, the messages and the code. The callbacks
 * are optional, and each is checked before it is used.
 */
#include "production/sensorbuild/sensorbuildpass.h"

#include "core/utf8text.h"
#include "production/workplace/buildstages.h"
#include "production/workplace/buildtexts.h"
#include "production/coefficienteditor/coefficientdevice.h"

namespace morvell {
namespace {

using namespace buildtexts;

QString RangeText(const char* pattern, TBuildPassKind kind) {
  // Replaces "%s" with the first or second range's name. Phase never reaches this helper.
  return Utf8(pattern).replace(QStringLiteral("%s"), Utf8(kind == TBuildPassKind::Range1 ? kFirst : kSecond));
}

}  // namespace

QString PassActivity(TBuildPassKind kind) {
  return kind == TBuildPassKind::Phase ? Utf8(kPhaseAdjusting) : RangeText(kAdjusting, kind);
}

QString PassWriteActivity(TBuildPassKind kind) {
  return kind == TBuildPassKind::Phase ? Utf8(kWritingPhaseK) : RangeText(kWritingK, kind);
}

TBuildPassResult RunBuildPass(int32_t channel, int address, const TSensorType& identity, const TPassSettings& settings,
                              TBuildPassKind kind, int divisor, const TCoefficientBlock& block,
                              const std::atomic<bool>& stop, const TBuildPassCalls& calls) {
  auto show = [&](const QString& text) {
    if (calls.activity) calls.activity(text);
  };
  auto ask = [&](const char* text) {
    if (calls.question) calls.question(Utf8(text));
  };
  TBuildPassResult result;
  TAdjustmentPasses passes(channel, address, identity, settings, stop, calls.progress);
  // A stop right after the start test counts as a failed start test.
  result.startTestPassed = passes.StartTest() && !stop;
  if (!result.startTestPassed) return result;

  ask(kWorking);
  show(PassActivity(kind));
  TPassOutcome outcome;
  switch (kind) {
    case TBuildPassKind::Range1:
      outcome = passes.AdjustRange1(block);
      break;
    case TBuildPassKind::Range2:
      outcome = passes.AdjustRange2(block, divisor);
      break;
    case TBuildPassKind::Phase:
      outcome = passes.AdjustPhase(block);
      break;
  }
  result.code = outcome.code;
  // A pass stopped after adjusting keeps only its code and carries no messages.
  if (stop) return result;  // a stopped pass writes nothing
  for (const auto& m : outcome.messages) result.messages << QString::fromStdString(m);
  if (outcome.code != kPassOk) {
    result.messages << Utf8(PassMessage(outcome.code, kind == TBuildPassKind::Range1));
    return result;
  }

  ask(kWriting);
  // The write's own text is ignored. Each report from it shows this pass's writing activity
  // instead.
  const auto failure = WriteAndVerifyCoefficients(channel, address, outcome.block, [&](const QString&) {
    show(PassWriteActivity(kind));
  });
  if (!failure) {
    result.ok = true;
    result.block = outcome.block;
    return result;
  }
  result.messages << *failure;
  // After a failed write the device's current block is read back. If that read fails too,
  // blockLost is set.
  TCoefficientBlock held{};
  if (ReadCoefficientBlock(channel, address, held))
    result.block = held;
  else
    result.blockLost = true;
  return result;
}

}  // namespace morvell
