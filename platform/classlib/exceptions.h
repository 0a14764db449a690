// The exception shapes the system raises and catches: every one carries the name of its class
// and a message, so that a top-level handler can report both without knowing the concrete type.
#pragma once

#include <stdexcept>
#include <string>

namespace classlib {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    const std::string& Message() const { return message_; }
    virtual const char* ClassName() const { return "Exception"; }

  private:
    std::string message_ = what();
};

#define VCL_EXCEPTION_CLASS(Name, Base)                          \
    class Name : public Base {                                   \
      public:                                                    \
        using Base::Base;                                        \
        const char* ClassName() const override { return #Name; } \
    }

// Raised to end an operation quietly: callers that report exceptions skip this one.
VCL_EXCEPTION_CLASS(EAbort, Exception);
VCL_EXCEPTION_CLASS(EStreamError, Exception);
VCL_EXCEPTION_CLASS(EFOpenError, EStreamError);
VCL_EXCEPTION_CLASS(EFCreateError, EStreamError);
VCL_EXCEPTION_CLASS(EReadError, EStreamError);
VCL_EXCEPTION_CLASS(EWriteError, EStreamError);
VCL_EXCEPTION_CLASS(EResNotFound, Exception);
VCL_EXCEPTION_CLASS(EStringListError, Exception);
VCL_EXCEPTION_CLASS(EParserError, Exception);
VCL_EXCEPTION_CLASS(EInvalidGraphic, Exception);

#undef VCL_EXCEPTION_CLASS

// The text of an OS error number, for messages that name a file and why it failed.
std::string SystemErrorText(int error);

}  // namespace classlib
