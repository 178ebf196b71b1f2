// The last step of every operation of the floating-point unit: the result
// word for a sign, a working exponent E and a working significand W below
// 2^25. W is normalised so that its leading one stands at bit 24, its top 24
// bits are kept and the rest dropped (the unit truncates, it never rounds),
// and the exponent field becomes E + 1 - i for a shift of i places. A field
// below 1 or above 255, or W = 0, gives +0: no saturation, no gradual
// underflow.
//
// E is signed: the adder gives 0 to 255, the multiplier -128 to 382.
module float_pack (
    input  wire        sign,
    input  wire [10:0] exponent,     // E, two's complement
    input  wire [24:0] significand,  // W
    output wire [31:0] word
);
    // i: the distance of W's leading one below bit 24, 25 when W is 0.
    reg [4:0] shift;
    integer k;
    always @* begin
        shift = 5'd25;
        for (k = 0; k <= 24; k = k + 1)
            if (significand[k]) shift = 5'd24 - k[4:0];
    end

    wire signed [11:0] field = $signed({exponent[10], exponent}) - $signed({7'd0, shift}) + 12'sd1;
    // The leading one at bit 24 is the hidden one, bit 0 is truncated away.
    // verilator lint_off UNUSEDSIGNAL
    wire [24:0] normalised = significand << shift;
    // verilator lint_on UNUSEDSIGNAL
    wire in_range = shift != 5'd25 && field >= 12'sd1 && field <= 12'sd255;

    assign word = in_range ? {sign, field[7:0], normalised[23:1]} : 32'd0;
endmodule
