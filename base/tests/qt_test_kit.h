// What the window tests share: children found by object name (a missing one ends the test
// program with its name), text typed or set into fields, buttons clicked, the chart windows a
// tool window opened, the last message of a recording prompts object and a file's text.
#pragma once

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "base/prompts.h"
#include "base/ui/chart_window.h"

namespace tarve::qtest {

template <typename T>
T* Child(const QWidget& window, const char* pszName) {
  T* pChild = window.findChild<T*>(pszName);
  if (!pChild) qFatal("no child %s", pszName);
  return pChild;
}

inline QLineEdit* Field(const QWidget& window, const char* pszName) { return Child<QLineEdit>(window, pszName); }
inline QPushButton* Button(const QWidget& window, const char* pszName) { return Child<QPushButton>(window, pszName); }

// The text a field shows.
inline QString Text(const QWidget& window, const char* pszName) { return Field(window, pszName)->text(); }

// The field's text replaced at once, as a paste would (no key events).
inline void SetField(const QWidget& window, const char* pszName, const QString& strText) {
  Field(window, pszName)->setText(strText);
}

// The field's text selected and typed over, key by key, as the user does.
inline void TypeInto(const QWidget& window, const char* pszName, const QString& strText) {
  QLineEdit* pEdit = Field(window, pszName);
  pEdit->selectAll();
  QTest::keyClicks(pEdit, strText);
}

// A left click on the button, as the mouse gives it.
inline void Click(const QWidget& window, const char* pszName) {
  QTest::mouseClick(Button(window, pszName), Qt::LeftButton);
}

// The chart windows the window owns (each "Plot" opens one more).
inline std::vector<CChartWindow*> Charts(const QWidget& window) {
  const QList<CChartWindow*> charts = window.findChildren<CChartWindow*>();
  return std::vector<CChartWindow*>(charts.begin(), charts.end());
}

// The text of the last prompt (empty when there was none).
inline QString LastMessage(const CRecordingPrompts& prompts) {
  return prompts.Records().empty() ? QString() : QString::fromStdString(prompts.Records().back().strText);
}

// The whole file, empty when it cannot be read.
inline std::string FileText(const std::string& strPath) {
  QFile file(QString::fromStdString(strPath));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

}  // namespace tarve::qtest
