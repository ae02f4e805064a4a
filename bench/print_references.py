"""The reference tools' inputs for the print rows of whole_process.py: the same cards and labels
that tomoka-print-job prints (see SampleAddress in bench/jobs/print_job.cpp), for uplatex +
dvipdfmx (vertical postcards in IPAMincho) and for glabels-3-batch (A4 sheets of 3 x 8 labels)."""

KANJI_DIGITS = str.maketrans("0123456789０１２３４５６７８９-", "〇一二三四五六七八九〇一二三四五六七八九－")
FULL_WIDTH_DIGITS = str.maketrans("0123456789", "０１２３４５６７８９")


def sample_address(i):
    """(id, name, postal code, address) of the i-th sample, as the print job makes it."""
    return ("9" if i % 10 == 0 else "", f"山田太郎{i}", "100-0001", f"東京都千代田区千代田1-{i} 皇居前ビル２０３")


def honorific(identity):
    return {"0": "", "9": " 御中", "S": " 先生"}.get(identity, " 様")


SENDER = ("765-4321", "若葉市みどり町1-2-3", "みどり荘101号", "見本 太郎")


def _column(x_mm, top_mm, size_mm, text):
    """A vertical column whose right edge is x_mm from the left and whose top is top_mm down."""
    text = text.translate(KANJI_DIGITS).replace(" ", "　")
    # A vertical box set in a horizontal page stands on its reference point, its column to the
    # right of it.
    return (f"\\put({x_mm - size_mm:.1f},{-(top_mm + len(text) * size_mm):.1f}){{\\hbox{{\\tate\\fontsize{{{size_mm:.2f}mm}}{{{size_mm:.2f}mm}}"
            f"\\selectfont {text}}}}}\n")


def _digits(lefts, top, width, height, size, digits, boxes):
    out = ""
    for left, digit in zip(lefts, digits):
        if boxes:
            out += f"\\put({left:.2f},{-(top + height):.2f}){{\\framebox({width:.2f},{height:.2f}){{}}}}\n"
        out += (f"\\put({left + (width - size) / 2:.2f},{-(top + (height + size) / 2):.2f})"
                f"{{\\fontsize{{{size:.2f}mm}}{{{size:.2f}mm}}\\selectfont {digit.translate(FULL_WIDTH_DIGITS)}}}\n")
    return out


def _lefts(first, width, gaps):
    lefts = [first]
    for gap in gaps:
        lefts.append(lefts[-1] + width + gap)
    return lefts


def postcards_tex(count):
    """The cards as the program lays them out on 100 x 148 mm: the code at the top right, the
    address in columns from the right, the name centred and larger, the sender at the lower left
    with its code in boxes of its own."""
    addressee = _lefts(100 - 8 - (7 * 5.7 + 1.3 + 1.3 + 1.9 + 1.1 * 3), 5.7, (1.3, 1.3, 1.9, 1.1, 1.1, 1.1))
    sender_boxes = _lefts(6, 4.0, (0.8, 0.8, 1.4, 0.8, 0.8, 0.8))
    code, line1, line2, name = SENDER
    sender = (_digits(sender_boxes, 148 - 20, 4.0, 6.0, 4.0, code.replace("-", ""), True)
              + _column(39, 62, 3.6, line1) + _column(34, 62, 3.6, line2) + _column(27, 62 + 20, 4.4, name))
    pages = []
    for i in range(count):
        identity, person, postal, address = sample_address(i)
        street, building = address.split(" ")
        full_name = person + honorific(identity)
        page = _digits(addressee, 12, 5.7, 8.0, 5.6, postal.replace("-", ""), False)
        page += _column(87, 28, 5.2, street) + _column(87 - 7.8, 28 + 10.4, 5.2, building)
        page += _column(50 + 4.5, 30 + (106 - 9 * len(full_name)) / 2, 9.0, full_name)
        pages.append("\\noindent\\begin{picture}(0,0)\n" + page + sender + "\\end{picture}\n")
    return ("\\documentclass{ujarticle}\n"
            "\\setlength{\\paperwidth}{100mm}\\setlength{\\paperheight}{148mm}\n"
            "\\setlength{\\hoffset}{-1in}\\setlength{\\voffset}{-1in}\\setlength{\\oddsidemargin}{0mm}\n"
            "\\setlength{\\topmargin}{0mm}\\setlength{\\headheight}{0mm}\\setlength{\\headsep}{0mm}\n"
            "\\setlength{\\topskip}{0mm}\\setlength{\\textwidth}{100mm}\\setlength{\\textheight}{148mm}\n"
            "\\setlength{\\unitlength}{1mm}\\pagestyle{empty}\n\\begin{document}\n"
            + "\\newpage\n".join(pages) + "\\end{document}\n")


def labels_csv(count):
    """One line per label: postal code, address, name with honorific."""
    lines = []
    for i in range(count):
        identity, person, postal, address = sample_address(i)
        lines.append(f'"{postal}","{address}","{person}{honorific(identity)}"\n')
    return "".join(lines)


def labels_glabels(csv_name):
    """A glabels document of A4 sheets of 3 x 8 labels of 70 x 33.9 mm (the program's A4 24
    sheet), each label the three fields of a line of csv_name in IPAGothic."""
    return f"""<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Bench" part="A4-24" size="A4" description="A4 24 labels 70 x 33.9 mm">
    <Meta category="label"/>
    <Label-rectangle id="0" width="70mm" height="33.9mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="3mm"/>
      <Layout nx="3" ny="8" x0="0mm" y0="12.9mm" dx="70mm" dy="33.9mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="3mm" y="3mm" w="64mm" h="27.9mm" justify="Left" valign="Top" auto_shrink="True"
        a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="IPAGothic" font_size="9" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1.2"><Field name="1"/><NL/><Field name="2"/><NL/><NL/><Field name="3"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma" src="{csv_name}"/>
</Glabels-document>
"""
