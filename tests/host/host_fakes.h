/*
 * Keeps what the host sends to its tray and launcher badge in plain fields, for a test to compare
 * afterwards.
 */
#pragma once

// A tray and a launcher badge of the test's own.

#include "host/launcher_badge.h"
#include "host/tray.h"

#include <QList>
#include <QStringList>

struct FakeTrayView : quorel::host::TrayView
{
  bool hostRunning = true;
  int created = 0;
  QString toolTip;
  QStringList menu;
  bool available() const override { return hostRunning; }
  void create() override { ++created; }
  void setToolTip(const QString& text) override { toolTip = text; }
  void setMenu(const QString& open, const QString& quit) override { menu = {open, quit}; }
};

struct FakeBadge : quorel::host::LauncherBadge
{
  // Every count in order of arrival, so a repeated or extra call shows up too.
  QList<qint64> counts;
  void setCount(qint64 count) override { counts << count; }
};
