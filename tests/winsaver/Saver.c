// SPDX-License-Identifier: GPL-3.0-or-later
/* A small Windows screen saver for the tests, built by mingw-w64 in one of
   three kinds (SAVER_KIND):
   1 paints its whole screen in one known colour and ends on input;
   2 does the same in the colour its own "/c" dialog stored in CONTROL.INI,
     which a bare INI name puts in the Windows directory (Yes stores the
     second colour, No the first);
   3 crashes as soon as it starts;
   4 shows an error box as it starts and waits in it.
   The description is string 1 of the string table (Saver.rc). */
#include <windows.h>

#define FIRST_COLOUR RGB(0x20, 0xC0, 0x60)
#define SECOND_COLOUR RGB(0xC0, 0x40, 0xA0)

static COLORREF colour = FIRST_COLOUR;
static POINT firstPointer;
static BOOL pointerKnown = FALSE;

static void readStoredColour(void) {
  if (GetPrivateProfileIntA("Settings Saver", "Second", 0, "CONTROL.INI") == 1) colour = SECOND_COLOUR;
}

static int configure(void) {
  int answer = MessageBoxA(NULL, "Paint in the second colour?", "Settings Saver Setup", MB_YESNOCANCEL);
  if (answer == IDCANCEL) return 0;
  WritePrivateProfileStringA("Settings Saver", "Second", answer == IDYES ? "1" : "0", "CONTROL.INI");
  return 0;
}

static LRESULT CALLBACK saverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(colour);
      RECT all;
      GetClientRect(window, &all);
      FillRect(dc, &all, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT now;
      GetCursorPos(&now);
      if (!pointerKnown) {
        firstPointer = now;
        pointerKnown = TRUE;
      } else if (abs(now.x - firstPointer.x) + abs(now.y - firstPointer.y) > 4) {
        DestroyWindow(window);
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

static int run(HINSTANCE instance) {
  WNDCLASSA windowClass = {0};
  windowClass.lpfnWndProc = saverProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = NULL;
  windowClass.lpszClassName = "TestSaver";
  RegisterClassA(&windowClass);
  int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "TestSaver", "Test Saver", WS_POPUP | WS_VISIBLE, x, y, width,
                                height, NULL, NULL, instance, NULL);
  if (!window) return 1;
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous;
  (void)show;
#if SAVER_KIND == 3
  *(volatile int*)0 = 1;
#elif SAVER_KIND == 4
  MessageBoxA(NULL, "The saver's pictures are missing.", "Broken Saver", MB_OK | MB_ICONERROR);
  return 1;
#endif
  const char* switches = commandLine;
  while (*switches == ' ') ++switches;
  if ((switches[0] == '/' || switches[0] == '-') && (switches[1] == 'c' || switches[1] == 'C')) {
#if SAVER_KIND == 2
    return configure();
#else
    MessageBoxA(NULL, "This screen saver has no settings.", "Test Saver", MB_OK);
    return 0;
#endif
  }
#if SAVER_KIND == 2
  readStoredColour();
#endif
  return run(instance);
}
