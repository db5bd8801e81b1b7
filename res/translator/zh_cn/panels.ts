<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>XmlPanel</name>
    <message>
        <source>MOTION CONTROL</source>
        <translation>运动控制</translation>
    </message>
    <message>
        <source>END-EFFECTOR CTRL</source>
        <translation>末端执行器控制</translation>
    </message>
    <message>
        <source>Set Pen Height</source>
        <translation>设置笔高</translation>
    </message>
    <message>
        <source>Pen:</source>
        <translation>笔:</translation>
    </message>
    <message>
        <source>Slider:</source>
        <translation>滑轨:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message>
        <source>Step:</source>
        <translation>步长:</translation>
    </message>
    <message>
        <source>GRAB</source>
        <translation>抓取</translation>
    </message>
    <message>
        <source>BLOW</source>
        <translation>吹气</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>SuctionCup</source>
        <translation>吸盘</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>夹爪</translation>
    </message>
    <message>
        <source>BallGripper</source>
        <translation>球形夹爪</translation>
    </message>
    <message>
        <source>Three-finger soft gripper</source>
        <translation>三指软体夹爪</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>初始位姿</translation>
    </message>
    <message>
        <source>All joints to 0</source>
        <translation>所有关节归0</translation>
    </message>
    <message>
        <source>Home pose</source>
        <translation>初始位姿</translation>
    </message>
    <message>
        <source>Pen height from Z</source>
        <translation>以Z值设置笔高</translation>
    </message>
    <message>
        <source>Pen height from the third pose field</source>
        <translation>以第三个姿态字段设置笔高</translation>
    </message>
    <message>
        <source>Waiting for the arm to stand before the jog...</source>
        <translation>正在等待机械臂停稳后再点动...</translation>
    </message>
    <message>
        <source>The jog was not sent: the arm did not report standing within %1 s.</source>
        <translation>未发送点动：机械臂在 %1 秒内未报告已停稳。</translation>
    </message>
    <message>
        <source>The waiting jog was cancelled.</source>
        <translation>等待中的点动已取消。</translation>
    </message>
    <message>
        <source>The jog was not sent: the port closed.</source>
        <translation>未发送点动：端口已关闭。</translation>
    </message>
    <message>
        <source>The jog was not sent: no port is open.</source>
        <translation>未发送点动：没有打开的端口。</translation>
    </message>
    <message>
        <source>The jog was not sent: the port could not be written.</source>
        <translation>未发送点动：无法写入端口。</translation>
    </message>
    <message>
        <source>The jog was not sent: STOP dropped it.</source>
        <translation>未发送点动：已被 STOP 丢弃。</translation>
    </message>
    <message>
        <source>This press was not sent: an earlier jog is still waiting.</source>
        <translation>此次操作未发送：之前的点动仍在等待。</translation>
    </message>
    <message>
        <source>Waiting for the arm to end its stop before the jog...</source>
        <translation>点动前正在等待机械臂结束停止...</translation>
    </message>
</context>
<context>
    <name>XmlControler</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Input value exceeds the limit of the field &quot;%1&quot;: %2 to %3. The field now holds %4; nothing was sent.</source>
        <translation>输入值超出字段“%1”的限制 %2 ~ %3。字段已改为 %4，未发送任何内容。</translation>
    </message>
</context>
<context>
    <name>ToolContorl</name>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>滑轨</translation>
    </message>
    <message>
        <source>Conveyor</source>
        <translation>传送带</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>END-EFFECTOR CTRL</source>
        <translation>末端执行器控制</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Pneumatic Tool</source>
        <translation>气动工具</translation>
    </message>
    <message>
        <source>Servo Gripper</source>
        <translation>舵机夹爪</translation>
    </message>
    <message>
        <source>CTRL</source>
        <translation>控制</translation>
    </message>
    <message>
        <source>Inhale</source>
        <translation>吸气</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>吹气</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>断电</translation>
    </message>
    <message>
        <source>Tool coordinates</source>
        <translation>工具坐标</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>MComboBoxWidget</name>
    <message>
        <source>SuctionCup</source>
        <translation>吸盘</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>夹爪</translation>
    </message>
    <message>
        <source>BallGripper</source>
        <translation>球形夹爪</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>吹气</translation>
    </message>
</context>
<context>
    <name>FieldText</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>A field holds a line break or another control character, which the device would read as a further command. Nothing was sent; please correct the selected field.</source>
        <translation>字段中含有换行或其他控制字符，设备会把它当作另一条命令。未发送任何内容，请修改所选字段。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; is empty. Nothing was sent; please enter a number in the selected field.</source>
        <translation>字段“%1”为空。未发送任何内容，请在所选字段中输入数字。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a line break or another control character, which the device would read as a further command. Nothing was sent; please correct the selected field.</source>
        <translation>字段“%1”中含有换行或其他控制字符，设备会把它当作另一条命令。未发送任何内容，请修改所选字段。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds no whole number. Nothing was sent; please enter a whole number in the selected field.</source>
        <translation>字段“%1”的内容不是整数。未发送任何内容，请在所选字段中输入整数。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds no number. Nothing was sent; please enter a number such as 12.5 in the selected field.</source>
        <translation>字段“%1”的内容不是数字。未发送任何内容，请在所选字段中输入数字，例如 12.5。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a number of more than %2 characters, longer than the device reads. Nothing was sent; please correct the selected field.</source>
        <translation>字段“%1”中的数字超过 %2 个字符，超出设备能读取的长度。未发送任何内容，请修改所选字段。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a number outside its range of %2 to %3. Nothing was sent; please correct the selected field.</source>
        <translation>字段“%1”中的数字超出范围 %2 至 %3。未发送任何内容，请修改所选字段。</translation>
    </message>
</context>
</TS>
