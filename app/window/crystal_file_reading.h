// A crystal file read on a thread of its own, so that the window stays alive while a large file
// is read: a note with キャンセル shows while it reads (after a moment, so that a small file does
// not flash it), and its answer comes back on the window's thread. Cancelled, the answer is
// dropped and nothing changes.
#pragma once

#include "crystal/crystal_file.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class QProgressDialog;
class QWidget;

namespace tamsel {

class CrystalFileReading : public QObject {
    Q_OBJECT

  public:
    /// How long a read goes on before its note shows.
    static constexpr int kNoteAfterMilliseconds = 300;

    /// The note is a dialog of `window`, modal to it while it shows.
    explicit CrystalFileReading(QWidget* window);
    /// Waits for a read still going (a file is read in seconds at most).
    ~CrystalFileReading() override;

    using Done = std::function<void(const crystal::CrystalReading&)>;
    /// Reads `path` aside; `done` gets the answer on this object's thread unless the user
    /// cancels first. A read still going is cancelled.
    void start(const QString& path, Done done);
    /// Drops the read going, if any: its answer never comes.
    void cancel();
    /// True from start() until the answer is handed on or dropped.
    bool reading() const { return reading_; }

  private:
    void finish(unsigned read, const crystal::CrystalReading& answer);
    void wait_for_thread();
    void hide_note();

    QProgressDialog* note_;
    std::thread thread_;
    unsigned read_ = 0; ///< the number of the read going; an answer of another is dropped
    bool reading_ = false;
    Done done_;
};

} // namespace tamsel
