#!/usr/bin/env bash
# A local CUPS spooler with a virtual PDF printer, for the printing tests.
#
# Source this file, then call start_print_spooler. It installs nothing (test.sh installs cups
# and printer-driver-cups-pdf); it starts cupsd when none is running (directly, without
# systemd), creates the queue TamselPDF on the cups-pdf backend, makes it the default printer
# and exports TAMSEL_PDF_OUT, the folder where the printed pages of the current user land as
# PDF files. It also keeps a second queue, TamselPDFRejecting, that refuses every job: the tests
# of a refused job print on it. Safe to call any number of times.
#
# stop_print_spooler stops the cupsd that start_print_spooler started (never one it found
# running) and leaves the queues in place.
#
# The queues read their own cups-pdf settings (/etc/cups/cups-pdf-tamsel.conf, chosen by the
# device URI cups-pdf:/tamsel), so the system's /etc/cups/cups-pdf.conf is left as it is.

TAMSEL_PRINT_QUEUE=TamselPDF
TAMSEL_REJECTING_QUEUE=TamselPDFRejecting
TAMSEL_PDF_ROOT=/var/spool/cups-pdf/tamsel
TAMSEL_CUPSD_PIDFILE=/run/tamsel-cupsd.pid

_spooler_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# True when a scheduler answers on the default server.
_spooler_running() {
    env -u CUPS_SERVER LC_ALL=C lpstat -r 2>/dev/null | grep -q "is running"
}

# The PPD of the cups-pdf driver, as lpadmin -m wants it; empty when cupsd lists none.
_spooler_ppd_model() {
    env -u CUPS_SERVER lpinfo -m 2>/dev/null | awk '{print $1}' | grep -i 'cups-pdf' |
        grep -i '_opt\.ppd$' | head -n 1 || true
}

_spooler_write_config() {
    local conf=/etc/cups/cups-pdf-tamsel.conf
    local wanted
    # Out: one folder per user under a fixed root, so that a job of any user (root included)
    # lands where that user's tests look. Label 1 prefixes every file with its job number, so
    # that pages printed one after the other never overwrite each other.
    wanted="# Written by Tamsel's scripts/print_spooler.sh for the TamselPDF test queues.
Out $TAMSEL_PDF_ROOT/\${USER}
AnonDirName $TAMSEL_PDF_ROOT/ANONYMOUS
Label 1
UserUMask 0077
Grp lpadmin
DecodeHexStrings 1"
    if [ ! -f "$conf" ] || [ "$(cat "$conf")" != "$wanted" ]; then
        printf '%s\n' "$wanted" | _spooler_as_root tee "$conf" >/dev/null
    fi
    _spooler_as_root mkdir -p "$TAMSEL_PDF_ROOT"
    _spooler_as_root chmod 0755 "$TAMSEL_PDF_ROOT"
}

_spooler_start_cupsd() {
    _spooler_running && return 0
    _spooler_as_root mkdir -p /run/cups /var/spool/cups/tmp /var/log/cups
    # -f keeps cupsd in the foreground of its own session, so that its pid is known here; its
    # standard streams go nowhere, so it never holds a caller's pipe open.
    _spooler_as_root sh -c "setsid cupsd -f </dev/null >/dev/null 2>&1 & echo \$! >'$TAMSEL_CUPSD_PIDFILE'"
    local i
    for i in $(seq 1 100); do
        _spooler_running && return 0
        sleep 0.1
    done
    echo "print_spooler: cupsd did not start (see /var/log/cups/error_log)" >&2
    return 1
}

_spooler_add_queue() {
    local name="$1" info="$2" model="$3"
    if [ -n "$model" ]; then
        _spooler_as_root lpadmin -p "$name" -E -v cups-pdf:/tamsel -m "$model" -D "$info"
    else
        _spooler_as_root lpadmin -p "$name" -E -v cups-pdf:/tamsel \
            -P "$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
                ls /usr/share/ppd/cups-pdf/*.ppd | head -n 1)" -D "$info"
    fi
}

start_print_spooler() {
    if ! command -v cupsd >/dev/null || [ ! -e /usr/lib/cups/backend/cups-pdf ]; then
        echo "print_spooler: cups or printer-driver-cups-pdf is not installed" >&2
        return 1
    fi
    _spooler_write_config || return 1
    _spooler_start_cupsd || return 1

    local model
    model="$(_spooler_ppd_model)"
    if ! env -u CUPS_SERVER lpstat -v "$TAMSEL_PRINT_QUEUE" >/dev/null 2>&1; then
        _spooler_add_queue "$TAMSEL_PRINT_QUEUE" "Tamsel test printer (PDF)" "$model" || return 1
    fi
    if ! env -u CUPS_SERVER lpstat -v "$TAMSEL_REJECTING_QUEUE" >/dev/null 2>&1; then
        _spooler_add_queue "$TAMSEL_REJECTING_QUEUE" "Tamsel test printer that refuses jobs" \
            "$model" || return 1
    fi
    # cups-pdf takes PostScript only, so the job's PDF is turned into PostScript and back by
    # Ghostscript. With the default renderer every glyph comes back as a shape without its
    # text; pdftocairo keeps the text readable (pdftotext) in most pages. Ghostscript still
    # turns some glyph sets into shapes (seen with the direction .54 .54 .65): the page looks
    # the same, only reading its text back fails.
    local q
    for q in "$TAMSEL_PRINT_QUEUE" "$TAMSEL_REJECTING_QUEUE"; do
        _spooler_as_root lpadmin -p "$q" -o pdftops-renderer-default=pdftocairo || return 1
    done
    # Both queues in a known state, whatever an earlier run left.
    _spooler_as_root cupsenable "$TAMSEL_PRINT_QUEUE"
    _spooler_as_root cupsaccept "$TAMSEL_PRINT_QUEUE"
    _spooler_as_root cupsreject -r "Tamsel test: refuses every job" "$TAMSEL_REJECTING_QUEUE"
    _spooler_as_root lpadmin -d "$TAMSEL_PRINT_QUEUE" || return 1
    # A queue just added may take a moment to show as the default to every client.
    local i
    for i in $(seq 1 100); do
        env -u CUPS_SERVER -u PRINTER -u LPDEST LC_ALL=C lpstat -d 2>/dev/null |
            grep -q ": $TAMSEL_PRINT_QUEUE\$" &&
            env -u CUPS_SERVER LC_ALL=C lpstat -a "$TAMSEL_PRINT_QUEUE" 2>/dev/null | grep -q accepting &&
            break
        sleep 0.1
    done

    TAMSEL_PDF_OUT="$TAMSEL_PDF_ROOT/$(id -un)"
    export TAMSEL_PDF_OUT TAMSEL_PRINT_QUEUE TAMSEL_REJECTING_QUEUE
    echo "print_spooler: default printer $TAMSEL_PRINT_QUEUE, pages in $TAMSEL_PDF_OUT"
}

stop_print_spooler() {
    local pid
    pid="$(cat "$TAMSEL_CUPSD_PIDFILE" 2>/dev/null)" || return 0
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ]; then
        _spooler_as_root kill "$pid"
        local i
        for i in $(seq 1 50); do
            [ -e "/proc/$pid" ] || break
            sleep 0.1
        done
    fi
    _spooler_as_root rm -f "$TAMSEL_CUPSD_PIDFILE"
}
