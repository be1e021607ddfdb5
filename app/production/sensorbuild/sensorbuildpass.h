// One pass of the adjustment workplace on the device: the start test, the
// pass (range 1, range 2 or phase) with its progress, and the new block
// written and verified. A stopped pass writes nothing. After a failed or
// unverified write the block is read back from the device, so that the next
// pass scales what the device holds; when even that read fails the caller
// starts again from reading the block.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

#include "production/adjustmentpasses.h"

namespace morvell {

enum class TBuildPassKind { Range1, Range2, Phase };

struct TBuildPassResult {
  bool startTestPassed = false;
  bool ok = false;                            // computed, written and verified
  int code = kPassOk;                         // the pass's result code
  QStringList messages;                       // to show, in order
  std::optional<TCoefficientBlock> block;     // what the device holds now, when known
  bool blockLost = false;                     // a failed write whose block could not be read back
};

struct TBuildPassCalls {
  TAdjustmentPasses::TProgress progress;             // after each device reading
  std::function<void(const QString&)> activity;      // busy texts
  std::function<void(const QString&)> question;      // the question label: "Работаем...", "Пишем..."
};

// The busy text of a pass and of its write.
QString PassActivity(TBuildPassKind kind);
QString PassWriteActivity(TBuildPassKind kind);

TBuildPassResult RunBuildPass(int32_t channel, int address, const TSensorType& identity, const TPassSettings& settings,
                              TBuildPassKind kind, int divisor, const TCoefficientBlock& block,
                              const std::atomic<bool>& stop, const TBuildPassCalls& calls);

}  // namespace morvell
