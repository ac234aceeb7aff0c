#pragma once

#include <lumo/Standard.h>

#include <stdexcept>
#include <string>

namespace Lumo {

// Base of the library's errors. Message is the text a user sees; ClassName names the
// class, which the application's last-chance handler reports.
class Exception : public std::exception {
 public:
  // An error whose text, as a user sees it, is message.
  explicit Exception(std::string message) : message_(std::move(message)) {}
  // The text a user sees.
  const std::string& Message() const { return message_; }
  // The name of the error's class, as the last-chance handler reports it.
  virtual const char* ClassName() const { return "Exception"; }
  // The message, for code that catches std::exception.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

#define LUMO_EXCEPTION(Name, Base)                           \
  class Name : public Base {                                 \
   public:                                                   \
    using Base::Base;                                        \
    const char* ClassName() const override { return #Name; } \
  };

// A text that is not a number, a colour or an identifier of the expected kind.
LUMO_EXCEPTION(EConvertError, Exception)
// The windowing system refused a resource, such as a system timer.
LUMO_EXCEPTION(EOutOfResources, Exception)
// A stored form that cannot be read; the message starts with NAME:LINE:COLUMN.
LUMO_EXCEPTION(EReadError, Exception)
// A named resource that the program does not hold.
LUMO_EXCEPTION(EResNotFound, Exception)
// A class name that is not registered.
LUMO_EXCEPTION(EClassNotFound, Exception)
// A component name that is not valid or not unique.
LUMO_EXCEPTION(EComponentError, Exception)
// A value outside the range of the property it is written to.
LUMO_EXCEPTION(ERangeError, Exception)
// An operation that the object's state does not allow.
LUMO_EXCEPTION(EInvalidOperation, Exception)
// Image data that cannot be decoded, or an image that cannot be encoded as asked.
LUMO_EXCEPTION(EInvalidGraphic, Exception)

#undef LUMO_EXCEPTION

}  // namespace Lumo
