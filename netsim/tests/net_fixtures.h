// Network file pieces the run, window-logic and window tests share.
#pragma once

namespace tarve::test {

// One link of 1 Mb/s with a 100 us delay and 1000-bit packets at load 50: five background
// flows of 100 000 b/s, each sending one packet every 10 ms from time 0. The five packets of a
// burst leave one after the other (1 ms each) and arrive 1.1, 2.1, ... 5.1 ms after the burst.
inline constexpr const char* ONE_LINK =
    "L ( 1 ) , ( 1000000 100 1000 0 F WFQ ) , ( 50 )\n"
    "N ( 1 ) , ( 1 )\n";

}  // namespace tarve::test
