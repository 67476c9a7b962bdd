#pragma once

#include <gtest/gtest.h>

#include <string>

namespace holvek::test
{

// The name function of a table of named cases: the case's own name field.
//   INSTANTIATE_TEST_SUITE_P(Cases, FrustumSetter, testing::ValuesIn(SETTER_CASES), test::CaseName());
struct CaseName
{
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};

} // namespace holvek::test
