#include "app/window/crystal_file_reading.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>

namespace tamsel {

CrystalFileReading::CrystalFileReading(QWidget* window)
    : QObject(window), note_(new QProgressDialog(window)) {
    note_->setObjectName(QStringLiteral("結晶ファイル読み込み"));
    note_->setWindowTitle(QStringLiteral("結晶ファイル"));
    note_->setCancelButtonText(QStringLiteral("キャンセル"));
    note_->setRange(0, 0); // no measure of the way: a moving bar
    note_->setWindowModality(Qt::WindowModal);
    note_->setMinimumDuration(kNoteAfterMilliseconds);
    note_->setAutoReset(false);
    note_->setAutoClose(false);
    hide_note(); // until a read starts
    connect(note_, &QProgressDialog::canceled, this, &CrystalFileReading::cancel);
}

CrystalFileReading::~CrystalFileReading() {
    wait_for_thread();
}

void CrystalFileReading::hide_note() {
    note_->reset(); // stops the clock that would show it
    note_->hide();
}

void CrystalFileReading::wait_for_thread() {
    if (thread_.joinable())
        thread_.join();
}

void CrystalFileReading::start(const QString& path, Done done) {
    cancel();
    wait_for_thread();
    const unsigned read = ++read_;
    reading_ = true;
    done_ = std::move(done);
    note_->setLabelText(QStringLiteral("%1 を読み込み中…").arg(QFileInfo(path).fileName()));
    note_->setValue(0); // starts the note's clock: it shows after kNoteAfterMilliseconds
    const std::string file = path.toStdString();
    thread_ = std::thread([this, read, file] {
        crystal::CrystalReading answer = crystal::read_crystal_file(file);
        // Joined before this object goes, so `this` stands; the call is dropped by Qt when the
        // object is gone before the event is delivered.
        QMetaObject::invokeMethod(
            this, [this, read, answer = std::move(answer)] { finish(read, answer); },
            Qt::QueuedConnection);
    });
}

void CrystalFileReading::cancel() {
    if (!reading_)
        return;
    ++read_; // the answer of the read going is dropped when it comes
    reading_ = false;
    done_ = nullptr;
    hide_note();
}

void CrystalFileReading::finish(unsigned read, const crystal::CrystalReading& answer) {
    if (read != read_ || !reading_)
        return;
    reading_ = false;
    hide_note();
    wait_for_thread();
    const Done done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(answer);
}

} // namespace tamsel
