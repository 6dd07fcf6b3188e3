#pragma once

namespace compiler {

/// Where a voice stands, as voicing strategies and scripts are told.
struct TimeInfo {
    double quarterPosition = 0;
    int signatureNumerator = 0;
    int signatureDenominator = 0;
};

} // namespace compiler
