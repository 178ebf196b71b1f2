// The testbench: loads the vectors that `fpucheck --vectors` wrote with
// $readmemh, drives the FPU with each vector of an operation it has, and
// writes the FPU's result in the same four-word form, for
// `fpucheck --check-results`. Vectors of the other operations are left out.
//
//   vvp fpu_tb.vvp +vectors=FILE +results=FILE
//
// MAX_VECTORS bounds the file; DROP_ALIGNED_BIT builds the faulty adder.
module fpu_tb;
    parameter MAX_VECTORS = 1 << 19;
    parameter DROP_ALIGNED_BIT = 0;

    reg [31:0] words [0:4 * MAX_VECTORS - 1];
    reg [5:0] function_code;
    reg [31:0] a, b;
    wire [31:0] result;
    wire supported;

    fpu #(.DROP_ALIGNED_BIT(DROP_ALIGNED_BIT)) unit (
        .function_code(function_code), .a(a), .b(b), .result(result), .supported(supported)
    );

    reg [8 * 1024 - 1:0] vectors_file, results_file;
    integer results, i, written;

    initial begin
        if (!$value$plusargs("vectors=%s", vectors_file) || !$value$plusargs("results=%s", results_file)) begin
            $fatal(1, "usage: fpu_tb +vectors=FILE +results=FILE");
        end
        $readmemh(vectors_file, words, 0);
        results = $fopen(results_file, "w");
        if (results == 0) begin
            $fatal(1, "fpu_tb: cannot write %0s", results_file);
        end
        $fdisplay(results, "// fpu_tb: the results of examples/rtl/fpu.v for %0s", vectors_file);
        written = 0;
        // The words past the file are x, or 0 where the simulator has two
        // states only; neither is a function code of the vectors.
        for (i = 0; i < MAX_VECTORS && words[4 * i] !== 32'bx && words[4 * i] !== 32'd0; i = i + 1) begin
            function_code = words[4 * i][5:0];
            a = words[4 * i + 1];
            b = words[4 * i + 2];
            #1;
            if (supported && words[4 * i][31:6] == 0) begin
                $fdisplay(results, "%h %h %h %h", words[4 * i], a, b, result);
                written = written + 1;
            end
        end
        $fclose(results);
        $display("fpu_tb: %0d vectors read, %0d results written", i, written);
        $finish;
    end
endmodule
