#include "hosts/sdl/input_method.h"

#include <clocale>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "hosts/sdl/x_library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#endif

namespace hosts::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// An input method no server offers: the X library opens none for it.
constexpr const char* noInputMethod = "@im=durlo-after-the-first-picture";

// The X library's input method calls.
struct Xlib {
  char* (*setLocaleModifiers)(const char*);
  XIM (*openIM)(Display*, XrmDatabase, char*, char*);
  Status (*closeIM)(XIM);
  char* (*setIMValues)(XIM, ...);
  XIC (*createIC)(XIM, ...);
  void (*destroyIC)(XIC);
  char* (*getICValues)(XIC, ...);
  void (*setICFocus)(XIC);
  void (*unsetICFocus)(XIC);
  int (*utf8LookupString)(XIC, XKeyPressedEvent*, char*, int, KeySym*, Status*);
  int (*lookupString)(XKeyEvent*, char*, int, KeySym*, XComposeStatus*);
  Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*);
  int (*selectInput)(Display*, Window, long);
  int (*putBackEvent)(Display*, XEvent*);
};

// The calls, or nothing when the library or one of them is missing.
const Xlib* xlib() {
  static const std::optional<Xlib> loaded = []() -> std::optional<Xlib> {
    bool complete = true;
    const auto get = [&](auto& function, const char* name) {
      function = xFunction<std::remove_reference_t<decltype(function)>>(name);
      complete = complete && function != nullptr;
    };
    Xlib x{};
    get(x.setLocaleModifiers, "XSetLocaleModifiers");
    get(x.openIM, "XOpenIM");
    get(x.closeIM, "XCloseIM");
    get(x.setIMValues, "XSetIMValues");
    get(x.createIC, "XCreateIC");
    get(x.destroyIC, "XDestroyIC");
    get(x.getICValues, "XGetICValues");
    get(x.setICFocus, "XSetICFocus");
    get(x.unsetICFocus, "XUnsetICFocus");
    get(x.utf8LookupString, "Xutf8LookupString");
    get(x.lookupString, "XLookupString");
    get(x.getWindowAttributes, "XGetWindowAttributes");
    get(x.selectInput, "XSelectInput");
    get(x.putBackEvent, "XPutBackEvent");
    if (!complete) return std::nullopt;
    return x;
  }();
  return loaded ? &*loaded : nullptr;
}

// A message of no type to the window, put back at the head of the X library's queue: SDL
// reads it right after the event it is handling, so the text sent on it follows SDL's events
// of that key.
bool isTextCue(const XEvent& x, Window window) {
  return x.type == ClientMessage && !x.xclient.send_event && x.xclient.window == window &&
         x.xclient.message_type == None;
}

}  // namespace
#endif

// The filter goes in while SDL's queue is empty (SDL empties it when a filter is set).
InputMethod::Deferral::Deferral(InputMethod& method) {
#if defined(SDL_VIDEO_DRIVER_X11)
  method.deferred_ = inputMethodMayWait(processEnvironment()) && xlib() != nullptr;
  if (!method.deferred_) return;
  modifiers_.emplace("XMODIFIERS", noInputMethod);
  SDL_SetEventFilter(&InputMethod::filter, &method);
  method.filtering_ = true;
#else
  (void)method;
#endif
}

// The input method as SDL opens it: in the player's locale for that moment, with the X
// modifiers XMODIFIERS gives.
void InputMethod::open(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!deferred_ || method_) return;
  deferred_ = false;
  const std::optional<XWindow> x11 = xWindowOf(window);
  if (!x11) return;
  const Xlib& x = *xlib();
  Display* display = x11->display;
  const Window xwindow = x11->window;
  const char* locale = std::setlocale(LC_ALL, nullptr);
  const std::string savedLocale = locale ? locale : "C";
  const char* modifiers = x.setLocaleModifiers(nullptr);
  const std::string savedModifiers = modifiers ? modifiers : "";
  std::setlocale(LC_ALL, "");
  x.setLocaleModifiers("");
  XIM method = x.openIM(display, nullptr, nullptr, nullptr);
  std::setlocale(LC_ALL, savedLocale.c_str());
  x.setLocaleModifiers(savedModifiers.c_str());
  if (!method) return;
  XIC context = x.createIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                           XNClientWindow, xwindow, XNFocusWindow, xwindow, nullptr);
  if (!context) {
    x.closeIM(method);
    return;
  }
  // The X library closes the input method, and its context, when its server goes away.
  XIMCallback gone{reinterpret_cast<XPointer>(this), [](XIM, XPointer self, XPointer) {
                     static_cast<InputMethod*>(static_cast<void*>(self))->forget();
                   }};
  x.setIMValues(method, XNDestroyCallback, &gone, nullptr);
  long wanted = 0;
  XWindowAttributes attributes{};
  if (!x.getICValues(context, XNFilterEvents, &wanted, nullptr) &&
      x.getWindowAttributes(display, xwindow, &attributes)) {
    x.selectInput(display, xwindow, attributes.your_event_mask | wanted);
  }
  display_ = display;
  method_ = method;
  context_ = context;
  window_ = window;
  xwindow_ = xwindow;
  if (SDL_GetKeyboardFocus() == window) x.setICFocus(context);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

void InputMethod::close() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (context_) {
    xlib()->destroyIC(static_cast<XIC>(context_));
    xlib()->closeIM(static_cast<XIM>(method_));
  }
  forget();
  if (filtering_) SDL_SetEventFilter(nullptr, nullptr);
  filtering_ = false;
#endif
}

// The input method is no more (closed, or gone with its server): the X events stay with SDL.
void InputMethod::forget() {
  if (context_) SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  context_ = method_ = nullptr;
  typed_.clear();
}

// The X events SDL hands over: key presses on the window for the text SDL did not give; the
// window's focus for the input method's. The X events themselves go no further.
int InputMethod::filter(void* self, SDL_Event* event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  auto& method = *static_cast<InputMethod*>(self);
  if (!method.context_) return 1;
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(method.window_)) {
    if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      xlib()->setICFocus(static_cast<XIC>(method.context_));
    } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      xlib()->unsetICFocus(static_cast<XIC>(method.context_));
    }
  }
  if (event->type != SDL_SYSWMEVENT) return 1;
  XEvent& x = event->syswm.msg->msg.x11.event;
  if (x.type == KeyPress && x.xkey.window == method.xwindow_) {
    method.onKeyPress(&x.xkey);
  } else if (isTextCue(x, method.xwindow_)) {
    method.sendText();
  }
  return 0;
#else
  (void)self;
  (void)event;
  return 1;
#endif
}

// The text of the key SDL has just handled, as SDL's text input (unless it is stopped).
void InputMethod::sendText() {
  const std::string text = std::exchange(typed_, {});
  if (text.empty() || !SDL_IsTextInputActive()) return;
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = SDL_GetWindowID(window_);
  text.copy(typed.text.text, sizeof typed.text.text - 1);
  SDL_PushEvent(&typed);
}

// SDL, without an input method, types the key's own character (the X library's, in the
// program's locale); what it cannot type, or what the input method composed (a key press of
// key code 0), comes from the input method, once SDL has handled the key.
void InputMethod::onKeyPress(void* xkeyEvent) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XKeyEvent key = *static_cast<XKeyEvent*>(xkeyEvent);
  char text[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  KeySym symbol = 0;
  if (xlib()->lookupString(&key, text, sizeof text, &symbol, nullptr) > 0) return;
  Status status = 0;
  const int length = xlib()->utf8LookupString(static_cast<XIC>(context_), &key, text,
                                              static_cast<int>(sizeof text) - 1, &symbol, &status);
  if (length <= 0 || (status != XLookupChars && status != XLookupBoth)) return;
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < ' ' || first == 127) return;  // as SDL: no text for control characters
  typed_.assign(text, static_cast<std::size_t>(length));
  XEvent cue{};
  cue.xclient.type = ClientMessage;
  cue.xclient.display = static_cast<Display*>(display_);
  cue.xclient.window = xwindow_;
  cue.xclient.message_type = None;
  cue.xclient.format = 32;
  xlib()->putBackEvent(static_cast<Display*>(display_), &cue);
#else
  (void)xkeyEvent;
#endif
}

}  // namespace hosts::sdl
