#pragma once

// One running program per user. The first start takes a lock in the user's
// runtime folder and listens on a local socket beside it; a later start finds the
// lock taken, asks the running program to bring its main window to the front, and
// ends without touching any file. A lock left by a program that died is taken
// over, so it never blocks a start.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLockFile;

namespace corvane {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // `folder`: where the lock and the socket live, by default the user's runtime
    // folder ($XDG_RUNTIME_DIR, else a private folder Qt makes for it).
    explicit SingleInstance(std::string folder = DefaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static std::string DefaultFolder();

    // True when this is the only running program: the lock is taken and the
    // socket listens. False when another program runs.
    bool TryBecomeTheOne();

    // For a later start: asks the running program to show its main window; true
    // when it answered.
    bool AskTheOneToShow();

  Q_SIGNALS:
    // The one running program is asked by a later start to come to the front.
    void ShowRequested();

  private:
    void Answer();

    std::string folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace corvane
