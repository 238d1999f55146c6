#include "app/window/panel_keys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace tamsel {

PanelKeys::PanelKeys(QAbstractButton* button, QWidget* panel, std::function<void()> close)
    : QObject(panel), button_(button), panel_(panel), close_(std::move(close)) {
    // The keys reach the control with the focus, which may be any of the panel's, also one
    // made after this (a row of a list): the application's filter sees them all first.
    qApp->installEventFilter(this);
}

PanelKeys::~PanelKeys() {
    if (qApp)
        qApp->removeEventFilter(this);
}

std::vector<QWidget*> PanelKeys::tab_stops() const {
    std::vector<QWidget*> stops;
    // The window's focus chain holds the tab order; the panel's controls are those within it.
    QWidget* w = panel_->nextInFocusChain();
    for (int guard = 0; w && w != panel_ && guard < 100000; ++guard, w = w->nextInFocusChain()) {
        if (!panel_->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (std::find(stops.begin(), stops.end(), w) == stops.end())
            stops.push_back(w);
    }
    return stops;
}

void PanelKeys::toggle(const std::function<void()>& fill) {
    if (panel_->isVisible()) {
        close_();
        return;
    }
    fill();
    panel_->show();
    panel_->raise();
    opened();
}

void PanelKeys::opened() {
    const std::vector<QWidget*> stops = tab_stops();
    if (stops.empty())
        return;
    const auto box = std::find_if(stops.begin(), stops.end(), [](QWidget* w) {
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
               qobject_cast<QPlainTextEdit*>(w);
    });
    QWidget* first = box != stops.end() ? *box : stops.front();
    first->setFocus(Qt::TabFocusReason);
    // Its text selected, to be typed over, with the caret at its start, where it shows.
    if (auto* edit = qobject_cast<QLineEdit*>(first))
        edit->setSelection(static_cast<int>(edit->text().size()),
                           -static_cast<int>(edit->text().size()));
}

bool PanelKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !panel_->isVisible())
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWidgetType())
        return false;
    const bool inside = panel_->isAncestorOf(w);
    if (!inside && w != button_)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        close_();
        if (button_->isVisible())
            button_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const bool tab = key->key() == Qt::Key_Tab && mods == Qt::NoModifier;
    const bool back =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
    if (!inside || !(tab || back))
        return false;
    const std::vector<QWidget*> stops = tab_stops();
    if (stops.empty())
        return false;
    // The stop that holds the focus: the control itself or the one it belongs to.
    auto at = std::find_if(stops.begin(), stops.end(),
                           [w](QWidget* s) { return s == w || s->isAncestorOf(w); });
    const auto n = static_cast<long>(stops.size());
    long i = at == stops.end() ? (back ? 0 : n - 1) : static_cast<long>(at - stops.begin());
    i = ((tab ? i + 1 : i - 1) % n + n) % n;
    stops[static_cast<std::size_t>(i)]->setFocus(tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace tamsel
