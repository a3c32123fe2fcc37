/*
 * Switches a form's native title bar between dark and light through a window manager attribute on
 * Windows; on other platforms the call does nothing.
 */
#include "ui/widgets/TitleBar.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <dwmapi.h>
#endif

void UseDarkTitleBar(QWidget *AForm, bool ADark)
{
    if (!AForm)
        return;
#ifdef Q_OS_WIN
    // winId() creates the native window of a form not yet shown.
    const auto hwnd = reinterpret_cast<HWND>(AForm->window()->winId());
    if (!hwnd)
        return;
    constexpr DWORD kImmersiveDarkMode = 20;
    const DWORD value = ADark ? 0xFFFFFFFFu : 0u;
    DwmSetWindowAttribute(hwnd, kImmersiveDarkMode, &value, sizeof(value));
    // The frame change makes the window manager repaint a title bar that is already on screen.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
#else
    Q_UNUSED(ADark);
#endif
}
