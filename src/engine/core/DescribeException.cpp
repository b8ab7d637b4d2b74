// SPDX-License-Identifier: MIT
#include "engine/core/DescribeException.hpp"

#include "engine/core/TypeName.hpp"

namespace engine {

// Rethrows the held error, which must not be null, to learn its type. The outer try catches a
// failed allocation while the text is built, which noexcept would turn into termination.
std::string DescribeException(const std::exception_ptr& error, bool withType) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            return withType ? ShortTypeName(typeid(exception)) + ": " + exception.what() : exception.what();
        } catch (...) {
            return "unknown error";
        }
    } catch (...) {
        return {};  // no memory even for the text
    }
}

}  // namespace engine
