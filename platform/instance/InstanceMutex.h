#pragma once
// A named mutex per logon session that admits one running instance: an
// exclusive flock on "<name>.lock" in the session's runtime folder. It is
// held until the object is destroyed or the process ends in any way; the
// kernel frees it then, so a crashed or killed holder never blocks a start.
//
// The runtime folder is $XDG_RUNTIME_DIR (per user and session, made by the
// login manager). Without it the folder is "jxprint-<uid>" in the temporary
// folder (/tmp unless TMPDIR says otherwise), made for the user alone; one
// that exists but is not the user's own private folder is not used.
#include <QString>

namespace jx {

class InstanceMutex {
public:
    enum class State {
        Owned,          // this process holds the mutex: the first instance
        HeldElsewhere,  // another process of this session holds it
        Unprotected,    // it could not be made: runs as first instance, unguarded (Warning logged)
    };

    explicit InstanceMutex(const QString& name);
    // In an explicit runtime folder.
    InstanceMutex(const QString& name, const QString& runtimeFolder);
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    State state() const { return state_; }
    bool acquired() const { return state_ == State::Owned; }
    // Owned or Unprotected: a mutex that cannot be made does not stop a start.
    bool isFirstInstance() const { return state_ != State::HeldElsewhere; }
    QString lockFile() const { return lockFile_; }
    // Why the mutex could not be made (Unprotected only).
    QString failure() const { return failure_; }

    // $XDG_RUNTIME_DIR, or the private fallback folder (made when missing);
    // empty with `failure` set when no safe folder can be had.
    static QString runtimeFolder(QString* failure = nullptr);

private:
    void acquire(const QString& name, const QString& folder);
    // The Warning log line of an Unprotected start.
    void reportUnprotected() const;

    State state_ = State::Unprotected;
    QString lockFile_;
    QString failure_;
    int fd_ = -1;
};

} // namespace jx
