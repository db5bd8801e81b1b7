<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>drawingpanel</name>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>绘制</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Step:</source>
        <translation>步长:</translation>
    </message>
    <message>
        <source>Set pen height</source>
        <translation>设置笔高</translation>
    </message>
    <message>
        <source>Pattern selection</source>
        <translation>图案选择</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写字</translation>
    </message>
    <message>
        <source>Pen set</source>
        <translation>笔设置</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Circular</source>
        <translation>圆形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Data Files(*.txt)</source>
        <translation>数据文件(*.txt)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Draw Files(*.txt)</source>
        <translation>绘图文件(*.txt)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No machine connected</source>
        <translation>未连接设备</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>打开图片文件</translation>
    </message>
    <message>
        <source>Image Files(*.jpg *.png *.bmp *.svg);; JPEG Files(*.jpg);; PNG Files(*.png);; BMP Files(*.bmp);; SVG Files(*.svg)</source>
        <translation>图片文件(*.jpg *.png *.bmp *.svg);; JPEG 文件(*.jpg);; PNG 文件(*.png);; BMP 文件(*.bmp);; SVG 文件(*.svg)</translation>
    </message>
    <message>
        <source>The drawing stopped at point %1 of %2: the device answered &quot;%3&quot;.</source>
        <translation>绘图在第 %1 点（共 %2 点）处停止：设备回答“%3”。</translation>
    </message>
    <message>
        <source>Lines of the file that could not be read and were skipped: %1</source>
        <translation>无法读取而跳过的文件行数：%1</translation>
    </message>
</context>
<context>
    <name>GraphicsView</name>
    <message>
        <source>The drawing could not be saved to %1: %2</source>
        <translation>无法将绘图保存到 %1：%2</translation>
    </message>
    <message>
        <source>The drawing&apos;s G-code file could not be written: %1</source>
        <translation>无法写入绘图的 G 代码文件：%1</translation>
    </message>
    <message>
        <source>The drawing&apos;s SVG file could not be written: %1</source>
        <translation>无法写入绘图的 SVG 文件：%1</translation>
    </message>
    <message>
        <source>The drawing&apos;s SVG file %1 could not be read: %2</source>
        <translation>无法读取绘图的 SVG 文件 %1：%2</translation>
    </message>
    <message>
        <source>The drawing could not be traced; nothing was sent.</source>
        <translation>无法描摹绘图；未发送任何内容。</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB, the most this page inserts; it was not inserted.</source>
        <translation>%1 超过本页面可插入的上限 %2 MB，未插入。</translation>
    </message>
    <message>
        <source>%1 was not inserted: no temporary folder for its tracing.</source>
        <translation>未插入 %1：无法创建用于描摹的临时文件夹。</translation>
    </message>
    <message>
        <source>%1 is not a picture this page can read: %2</source>
        <translation>%1 不是本页面能读取的图片：%2</translation>
    </message>
    <message>
        <source>%1 has %2 x %3 pixels, more than the %4 megapixels this page traces; it was not inserted.</source>
        <translation>%1 为 %2 x %3 像素，超过本页面可描摹的 %4 百万像素，未插入。</translation>
    </message>
    <message>
        <source>%1 is not a picture this page can read.</source>
        <translation>%1 不是本页面能读取的图片。</translation>
    </message>
    <message>
        <source>%1 could not be traced; it was not inserted.</source>
        <translation>无法描摹 %1，未插入。</translation>
    </message>
    <message>
        <source>%1 is not an SVG file this page can read.</source>
        <translation>%1 不是本页面能读取的 SVG 文件。</translation>
    </message>
</context>
</TS>
