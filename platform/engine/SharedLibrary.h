#pragma once
// A library opened at run time instead of linked, for those that most runs never use (the HTTP
// client's, the sound mixer's): it costs nothing until it is opened. Its functions are bound by
// name, each into a pointer typed by the library's own header; what could not be opened or bound
// is said in words, for the caller to report. The handle stays open for the life of the process.
// Header-only: the folders that use it carry the dl link themselves.
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace Platform {

class SharedLibrary {
 public:
  explicit SharedLibrary(const std::string& file) : file_(file) {
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = dlerror();
      error_ = "cannot load " + file + (why ? std::string(" (") + why + ")" : std::string());
    }
  }

  // Binds `fn` to the function `name`; a name the library lacks is remembered for error().
  template <class Fn>
  void Bind(Fn& fn, const char* name) {
    static_assert(std::is_pointer_v<Fn>, "bind into a function pointer");
    fn = handle_ ? reinterpret_cast<Fn>(dlsym(handle_, name)) : nullptr;
    if (!fn && handle_) missing_ += missing_.empty() ? name : std::string(", ") + name;
  }

  // Empty when the library is open and every bound name was found.
  std::string error() const { return !error_.empty() || missing_.empty() ? error_ : file_ + " lacks " + missing_; }

 private:
  std::string file_;
  void* handle_ = nullptr;
  std::string error_;
  std::string missing_;
};

}  // namespace Platform
