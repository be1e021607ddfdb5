// The RK3742 journal window: the journal of input changes (normal or
// emergency reading) in a grid with its sizes, and the journal input mask.
#pragma once

#include "modules/rk3742/rk3742journalengine.h"
#include "modules/rk3742/rk3742window.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace morvell {

class TfmUso37402Jornal : public TRk3742Window {
  Q_OBJECT

 public:
  explicit TfmUso37402Jornal(QWidget* parent = nullptr);

 protected:
  void Opened() override;

 private:
  void ReadJournal(bool emergency);
  void ShowJournal(const TRk3742Journal& journal);
  uint8_t Mask() const;
  void ShowMask(uint8_t mask);

  QTableWidget* grid_ = nullptr;
  QLabel* size_ = nullptr;
  std::array<QCheckBox*, 8> mask_{};
  QPushButton* view_ = nullptr;
  QPushButton* emergency_ = nullptr;
  QPushButton* maskRead_ = nullptr;
  QPushButton* maskWrite_ = nullptr;
};

}  // namespace morvell
