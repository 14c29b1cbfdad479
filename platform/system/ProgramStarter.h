// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting programs and opening files, as WinExec and ShellExecute do.
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // WinExec: starts a command line (program up to the first blank, then its
  // arguments) detached, without a shell. Returns a start code (System.h):
  // 32 or more when started.
  virtual int winExec(const QString& commandLine, int show) = 0;
  // ShellExecute: opens a file with its associated program. Returns a start
  // code: 2 for a missing file, 31 when nothing can open it.
  virtual int shellExecute(const QString& operation, const QString& file, const QString& parameters,
                           const QString& directory, int show) = 0;
  // Ends (SIGTERM) every program that winExec started and that still runs,
  // and what wine runs for the Windows ones; programs opened by
  // shellExecute are left alone. The started programs are forgotten
  // afterwards.
  virtual void endStarted() = 0;
  // True when the program of the command line is a Windows one and wine,
  // which runs it, is not installed.
  virtual bool windowsProgramWithoutWine(const QString& commandLine) = 0;
  // Runs the handler, from the event loop, each time a program that winExec
  // started ends.
  virtual void whenStartedEnds(std::function<void()> handler) = 0;
  // True when the process is one that winExec started and that still runs,
  // or one that such a program started: the saver underneath and what it
  // runs.
  virtual bool startedProgram(qint64 pid) = 0;
};

class WineRunner;

// The host's: Launch.h, with each started program tracked by a pid file
// descriptor; Windows programs through wine.
std::unique_ptr<ProgramStarter> makeHostProgramStarter(std::unique_ptr<WineRunner> wine);

}  // namespace platform
