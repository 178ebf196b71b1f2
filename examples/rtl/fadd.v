// FADD: a sign-magnitude adder. The operands are ordered by magnitude, the
// smaller significand is shifted right by the exponent difference with no
// guard, round or sticky bits, added to or subtracted from the larger one,
// and float_pack truncates the result. FSUB is FADD with b's sign inverted.
//
// DROP_ALIGNED_BIT = 1 builds a faulty adder for the test of the flow: the
// lowest bit that survives the alignment is dropped as well.
module fadd #(
    parameter DROP_ALIGNED_BIT = 0
) (
    input  wire [31:0] a,
    input  wire [31:0] b,
    output wire [31:0] sum
);
    // Exponent and fraction bits compare as the magnitudes do; equal
    // magnitudes make a the larger.
    wire a_larger = a[30:0] >= b[30:0];
    wire [31:0] larger = a_larger ? a : b;
    wire [31:0] smaller = a_larger ? b : a;

    // Significands with the hidden one, which exponent 0 lacks.
    wire [23:0] larger_significand = {larger[30:23] != 8'd0, larger[22:0]};
    wire [23:0] smaller_significand = {smaller[30:23] != 8'd0, smaller[22:0]};

    // Shifted by 24 places or more, the smaller operand has no effect.
    wire [7:0] difference = larger[30:23] - smaller[30:23];
    wire [23:0] shifted = difference <= 8'd23 ? smaller_significand >> difference : 24'd0;
    wire [23:0] aligned = DROP_ALIGNED_BIT ? shifted & ~24'd1 : shifted;

    wire [24:0] significand = larger[31] == smaller[31] ? {1'b0, larger_significand} + {1'b0, aligned}
                                                        : {1'b0, larger_significand} - {1'b0, aligned};

    float_pack pack (
        .sign(larger[31]),
        .exponent({3'd0, larger[30:23]}),
        .significand(significand),
        .word(sum)
    );
endmodule
