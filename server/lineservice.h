#pragma once
// Every line the service serves, kept in step with the configuration: at
// start and at each reload, lines that are gone or changed stop, new ones
// start, and unchanged ones keep their clients while taking the new
// allow-list, client cap and idle time-out.
#include <map>
#include <memory>
#include <string>

#include "lineconfig.h"
#include "servedline.h"

namespace morvell::lined {

class LineService {
 public:
  LineService();
  ~LineService();  // stops every line
  LineService(const LineService&) = delete;
  LineService& operator=(const LineService&) = delete;

  // Serves `config`; returns how many of its lines are served (a line whose
  // device does not open is logged and left out until the next reload).
  int apply(const ServiceConfig& config);

 private:
  // The COM number a line opens as: its own, or one the port map gives its device path.
  int comFor(const LineConfig& line, const ServiceConfig& config);
  void handMapToLibrary();

  ServiceConfig current_;
  uint32_t defaultWriteEnable_ = 0, defaultFactoryUnlock_ = 0;  // the library's own
  bool started_ = false;
  std::map<std::string, std::unique_ptr<ServedLine>> lines_;  // by pipe name
  std::map<std::string, int> pathComs_;                        // device path -> COM number
};

}  // namespace morvell::lined
