#pragma once
// The message of the Error a call throws, for tests that compare it whole.

#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"

namespace shelvix::test {

template <typename Call>
std::string ErrorMessageOf(Call&& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.what();
  }
  ADD_FAILURE() << "no error was thrown";
  return {};
}

}  // namespace shelvix::test
