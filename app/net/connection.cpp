/*
 * Serves one connection as a loop. Each pass reads a fixed-size block and its parameter bytes,
 * runs the request, and writes the block back with its result. The data buffer follows only on
 * success. Any failed read or write ends the loop.
 */
#include "connection.h"

#include <vector>

#include "pipe_block.h"

namespace morvell::net {

void ServeConnection(const ReadExact& read, const WriteAll& write, const RunRequest& run, uint32_t maxDataBytes) {
  uint8_t raw[io4710::kPipeBlockSize];
  uint8_t params[io4710::kPipeParamCount];
  std::vector<uint8_t> data;
  while (read(raw, sizeof raw)) {
    io4710::PipeBlock block = io4710::unpackPipeBlock(raw);
    if (block.mark != io4710::kPipeMark || block.paramCount != io4710::kPipeParamCount ||
        block.dataCount > maxDataBytes)
      return;
    if (!read(params, sizeof params)) return;
    // The buffer is zeroed to the requested size on every request, so bytes that `run` does not
    // fill go out as zeros.
    data.assign(block.dataCount, 0);
    block.result = run(block.address, static_cast<uint8_t>(block.command), params, data.data(),
                       static_cast<int32_t>(block.dataCount), static_cast<uint8_t>(block.preFlags), block.preValue) != 0;
    io4710::packPipeBlock(block, raw);
    if (!write(raw, sizeof raw)) return;
    if (block.result && block.dataCount > 0 && !write(data.data(), data.size())) return;
  }
}

}  // namespace morvell::net
