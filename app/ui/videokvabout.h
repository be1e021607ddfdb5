// The about box: program version, the maker's web page and support mail.
// Created for each showing and destroyed afterwards.
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

namespace morvell {

class TVideoKV_About : public QDialog {
  Q_OBJECT

 public:
  explicit TVideoKV_About(QWidget* parent = nullptr);

  // The version shown: the program's file version.
  static QString ProgramVersionText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* MakeLink(const QString& name, const QString& text, const QString& hint, const QUrl& url);

  QLabel* programVersion_;
};

}  // namespace morvell
