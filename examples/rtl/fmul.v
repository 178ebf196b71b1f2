// FMUL: each 24-bit significand is split into 12-bit halves, and three of
// the four partial products are summed: high x high, and the two cross
// products truncated by 11 bits; low x low is left out, and a constant 2
// stands in for rounding. An operand with exponent 0 gives +0.
module fmul (
    input  wire [31:0] a,
    input  wire [31:0] b,
    output wire [31:0] product
);
    wire a_zero = a[30:23] == 8'd0;
    wire b_zero = b[30:23] == 8'd0;
    wire [11:0] a_high = {1'b1, a[22:12]}, a_low = a[11:0];
    wire [11:0] b_high = {1'b1, b[22:12]}, b_low = b[11:0];

    wire [23:0] high = a_high * b_high;
    // The cross products lose their low 11 bits.
    // verilator lint_off UNUSEDSIGNAL
    wire [23:0] cross_ab = a_high * b_low;
    wire [23:0] cross_ba = a_low * b_high;
    // verilator lint_on UNUSEDSIGNAL
    wire [24:0] sum = {high, 1'b0} + {11'd0, cross_ab[23:11]} + {11'd0, cross_ba[23:11]} + 25'd2;

    float_pack pack (
        .sign(a[31] ^ b[31]),
        .exponent({3'd0, a[30:23]} + {3'd0, b[30:23]} - 11'd128),
        .significand(a_zero || b_zero ? 25'd0 : sum),
        .word(product)
    );
endmodule
