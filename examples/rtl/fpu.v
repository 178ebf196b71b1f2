// The floating-point unit's adder and multiplier behind one interface, by
// CALC function code: FADD (32), FSUB (36, FADD with b's sign inverted) and
// FMUL (40). `supported` is low for every other code, whose result is 0.
module fpu #(
    parameter DROP_ALIGNED_BIT = 0
) (
    input  wire [5:0]  function_code,
    input  wire [31:0] a,
    input  wire [31:0] b,
    output wire [31:0] result,
    output wire        supported
);
    localparam FADD = 6'd32, FSUB = 6'd36, FMUL = 6'd40;

    wire [31:0] addend = function_code == FSUB ? {~b[31], b[30:0]} : b;
    wire [31:0] sum, product;

    fadd #(.DROP_ALIGNED_BIT(DROP_ALIGNED_BIT)) adder (.a(a), .b(addend), .sum(sum));
    fmul multiplier (.a(a), .b(b), .product(product));

    assign supported = function_code == FADD || function_code == FSUB || function_code == FMUL;
    assign result = function_code == FMUL ? product : supported ? sum : 32'd0;
endmodule
