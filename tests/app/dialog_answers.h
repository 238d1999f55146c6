// The window's modal dialogs answered as a user would, each by its object name, while the code
// that opened it waits in the dialog's own event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <utility>

namespace tamsel::window_test {

/// Answers the modal dialogs as they come up, each by its object name, and keeps the object
/// names it saw and the texts of the message boxes. A dialog without an answer is rejected (any
/// other modal widget closed), so that an unexpected one never holds the run up.
class DialogAnswers : public QObject {
  public:
    using Answer = std::function<void(QWidget*)>;
    explicit DialogAnswers(std::map<QString, Answer> answers) : answers_(std::move(answers)) {
        connect(&timer_, &QTimer::timeout, this, &DialogAnswers::poll);
        timer_.start(5);
    }
    QStringList seen;
    QStringList texts;

  private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == last_)
            return;
        last_ = w;
        seen << w->objectName();
        if (auto* box = qobject_cast<QMessageBox*>(w))
            texts << box->text();
        const auto it = answers_.find(w->objectName());
        if (it != answers_.end())
            it->second(w);
        else if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }
    std::map<QString, Answer> answers_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

/// The answer that presses `button` of a message box.
inline DialogAnswers::Answer press(QMessageBox::StandardButton button) {
    return [button](QWidget* w) { static_cast<QMessageBox*>(w)->button(button)->click(); };
}

} // namespace tamsel::window_test
